#pragma once
// Finds the UI widgets under the pointer and delivers pointer and selection events to the components that
// answer them (see EventInterfaces.h, EventTrigger.h). One event system serves the running engine; it runs
// from an Input frame hook (frame step 2), after the input step, once the first canvas exists.
//
// Each frame, in this order: update-selected to the selected object; on a press, down (to the nearest
// answering object above the top-most hit; the click target is the nearest click handler) and the
// potential drag; on a release, up to what took the press, then click when the release is over the same
// click target and no drag began; enter and exit as the top-most hit changes; begin-drag once the pointer
// moved more than pixelDragThreshold while pressed, then drag every frame it moves (a drag ends the
// press's eligibility for a click); the scroll wheel to the nearest scroll handler. A touch screen has no
// pointer between touches (Input::pointerPresent): nothing is looked for then, and a lifted finger leaves
// what it was over once its release is delivered.
//
//   if (EventSystem::current()->IsPointerOverGameObject()) return;   // the UI took this touch
//   auto hits = EventSystem::current()->RaycastAll(Input::mousePosition());
//   EventSystem::current()->onPointerClick.Add([](PointerEventData& e) { ... });
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventData.h"

namespace engine {

class EventSystem {
public:
    // The running engine's event system (made on first use).
    static EventSystem* current();
    // Adds the event system's Input hook to the running engine (after the input step's).
    static void EnsureInstalled();

    bool enabled = true;
    int pixelDragThreshold = 10;

    Ref<GameObject> currentSelectedGameObject() const { return selected_; }
    void SetSelectedGameObject(GameObject* go);
    bool alreadySelecting() const { return selecting_; }

    // Whether the pointer is over a UI widget it can reach (as of this frame's input step).
    bool IsPointerOverGameObject() const;
    // Every reachable widget under a screen point, top-most first (lays the UI out and walks every canvas,
    // also those under a full-screen cover).
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results);

    const PointerEventData& pointer() const { return pointer_; }

    // Raised after the event was delivered, with the press as it was found (controls such as table views
    // watch presses inside them even when a child button takes them).
    Event<void(PointerEventData&)> onPointerDown, onPointerUp, onPointerClick, onBeginDrag;

    // One frame's work; the Input hook calls it.
    void Process();

private:
    void ProcessPress(bool pressed, bool released, GameObject* over);
    void ProcessDrag();
    void HandlePointerExitAndEnter(GameObject* newEnter);
    // The widgets under the point from the top-most down to the first that covers the screen (what the
    // pointer events need; what lies under a full-screen cover is not walked).
    void RaycastTop(Vector2 position, std::vector<RaycastResult>& results);

    // Whether the selection has a component that answers OnUpdateSelected (asked of every component
    // each frame otherwise): known for that object until a component is added anywhere.
    bool SelectionUpdates();

    PointerEventData pointer_;
    Ref<GameObject> selected_;
    bool selecting_ = false;
    Ref<GameObject> updatesKnownFor_;
    uint64_t updatesKnownAt_ = 0;
    bool selectionUpdates_ = false;
    std::vector<RaycastResult> hits_;
};

}  // namespace engine
