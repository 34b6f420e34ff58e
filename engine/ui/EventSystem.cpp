#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/UIRenderList.h"

namespace engine {

namespace {

// Two presses on the same target within this many seconds make a double click.
constexpr float kDoubleClickSeconds = 0.3f;

struct State {
    std::unique_ptr<EventSystem> system;
    Engine* installedOn = nullptr;
    bool hooked = false;
};

State& S() {
    static State s;
    // The reset hook is registered once. When it runs it drops the event system and forgets the
    // engine, so the next EnsureInstalled adds its frame hook again.
    if (!s.hooked) {
        s.hooked = true;
        Engine::AddResetHook([] {
            S().system.reset();
            S().installedOn = nullptr;
        });
    }
    return s;
}

GameObject* ParentOf(GameObject* g) {
    Transform* p = g->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

// Counts a and b themselves, so when one is above the other it is the result; null when either is
// missing or they share no ancestor.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (GameObject* x = a; x; x = ParentOf(x))
        for (GameObject* y = b; y; y = ParentOf(y))
            if (x == y) return x;
    return nullptr;
}

using namespace ExecuteEvents;

}  // namespace

EventSystem* EventSystem::current() {
    State& s = S();
    if (!s.system) s.system = std::make_unique<EventSystem>();
    return s.system.get();
}

void EventSystem::EnsureInstalled() {
    State& s = S();
    Engine* e = Engine::currentOrNull();
    if (!e || s.installedOn == e) return;
    // The input step must run first in the frame: it is what the pointer events are made of.
    Input::EnsureInstalled();
    s.installedOn = e;
    e->AddFrameHook(FramePhase::Input, [] { EventSystem::current()->Process(); });
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (selecting_) return;
    Ref<GameObject> next(go);
    if (next == selected_) return;
    // Blocks nested calls: a handler that tries to select something from within OnDeselect or
    // OnSelect is ignored. During OnDeselect selected_ still holds the old object.
    selecting_ = true;
    BaseEventData data;
    if (selected_)
        Execute<IDeselectHandler>(selected_.get(), [&](IDeselectHandler& h) { h.OnDeselect(data); });
    selected_ = next;
    data.selectedObject = selected_;
    if (selected_) Execute<ISelectHandler>(selected_.get(), [&](ISelectHandler& h) { h.OnSelect(data); });
    selecting_ = false;
}

bool EventSystem::IsPointerOverGameObject() const {
    return static_cast<bool>(pointer_.pointerEnter);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) {
    PointerEventData data;
    data.position = screenPosition;
    std::vector<RaycastResult> results;
    RaycastAll(data, results);
    return results;
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) {
    UIRenderList& list = UIRenderList::Current();
    list.Build(UIRenderList::Extent::Everything);
    list.Raycast(data.position, results);
}

void EventSystem::RaycastTop(Vector2 position, std::vector<RaycastResult>& results) {
    UIRenderList& list = UIRenderList::Current();
    list.Build();
    // Off the cover (a pointer beyond the screen's edge) what lies under it could be hit: walk it all.
    if (!list.CompleteAt(position)) list.Build(UIRenderList::Extent::Everything);
    list.Raycast(position, results);
}

void EventSystem::Process() {
    if (!enabled) return;
    PointerEventData& p = pointer_;
    Vector2 pos = Input::mousePosition();
    p.delta = pos - p.position;
    p.position = pos;
    p.scrollDelta = Input::mouseScrollDelta();
    p.button = PointerEventData::InputButton::Left;
    p.used = false;

    // A touch screen has no pointer between touches: nothing is under it, so there is nothing to look
    // for. The frame a finger lifts still looks, so its release and click land where it was. The canvases
    // are laid out either way: game code reads their rectangles whether or not anything is looked for.
    const bool present = Input::pointerPresent();
    if (present || Input::GetMouseButtonUp(0)) {
        RaycastTop(p.position, hits_);
    } else {
        Canvas::UpdateCanvases();
        hits_.clear();
    }
    p.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
    GameObject* over = p.pointerCurrentRaycast.gameObject.get();

    if (selected_ && selected_->activeInHierarchy() && SelectionUpdates()) {
        BaseEventData data;
        data.selectedObject = selected_;
        Execute<IUpdateSelectedHandler>(selected_.get(),
                                        [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
    }
    ProcessPress(Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), over);
    // A lifted finger leaves what it was over (a mouse stays where it is and keeps its hover).
    HandlePointerExitAndEnter(present ? over : nullptr);
    ProcessDrag();
    if (p.IsScrolling()) {
        GameObject* target = GetEventHandler<IScrollHandler>(over);
        Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(p); });
    }
}

bool EventSystem::SelectionUpdates() {
    // A component removed or disabled since can only answer less; Execute checks what still answers.
    const uint64_t version = GameObject::structureVersion();
    if (updatesKnownFor_ != selected_ || updatesKnownAt_ != version) {
        updatesKnownFor_ = selected_;
        updatesKnownAt_ = version;
        selectionUpdates_ = false;
        for (Component* c : selected_->components())
            if (dynamic_cast<IUpdateSelectedHandler*>(c)) selectionUpdates_ = true;
    }
    return selectionUpdates_;
}

void EventSystem::ProcessPress(bool pressed, bool released, GameObject* over) {
    PointerEventData& p = pointer_;
    if (pressed) {
        p.eligibleForClick = true;
        p.delta = {};
        p.dragging = false;
        p.useDragThreshold = true;
        p.pressPosition = p.position;
        p.pointerPressRaycast = p.pointerCurrentRaycast;

        // A press outside the selection's answerer drops the selection.
        if (GetEventHandler<ISelectHandler>(over) != selected_.get()) SetSelectedGameObject(nullptr);

        // Down handlers run before the fields below are filled, so they still read the click count
        // of the previous press. When none answers, the click target stands in, so that it gets
        // the up event and counts for double clicks.
        GameObject* pressTarget =
            ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
        GameObject* clickTarget = GetEventHandler<IPointerClickHandler>(over);
        if (!pressTarget) pressTarget = clickTarget;

        float now = Time::unscaledTime();
        // Presses on one target at 10.0, 10.2 and 10.4 seconds count 1, 2 and 3, because each gap
        // is measured from the press before it; a gap of 0.3 or more starts again at 1.
        if (pressTarget && Ref<GameObject>(pressTarget) == p.lastPress &&
            now - p.clickTime < kDoubleClickSeconds)
            ++p.clickCount;
        else
            p.clickCount = 1;
        p.clickTime = now;

        p.pointerPress = Ref<GameObject>(pressTarget);
        p.rawPointerPress = Ref<GameObject>(over);
        p.pointerClick = Ref<GameObject>(clickTarget);
        p.lastPress = p.pointerPress;
        p.pointerDrag = Ref<GameObject>(GetEventHandler<IDragHandler>(over));
        if (p.pointerDrag)
            Execute<IInitializePotentialDragHandler>(
                p.pointerDrag.get(),
                [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
        onPointerDown.Invoke(p);
    }
    if (released) {
        // Empty when a drag has already taken over the press, so the control does not get a second
        // up event.
        if (p.pointerPress)
            Execute<IPointerUpHandler>(p.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
        GameObject* clickHere = GetEventHandler<IPointerClickHandler>(over);
        bool clicked = false;
        // The release must resolve to the same click handler as the press, though the exact child
        // hit may differ. A click rules out the drop.
        if (p.pointerClick && p.pointerClick.get() == clickHere && p.eligibleForClick) {
            Execute<IPointerClickHandler>(clickHere, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
            clicked = true;
        } else if (p.pointerDrag && p.dragging) {
            ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(p); });
        }
        if (clicked) onPointerClick.Invoke(p);
        // Watchers see the release before the press state is cleared (was it a drag, what was pressed).
        onPointerUp.Invoke(p);
        p.eligibleForClick = false;
        p.pointerPress = {};
        p.rawPointerPress = {};
        p.pointerClick = {};
        if (p.pointerDrag && p.dragging)
            Execute<IEndDragHandler>(p.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(p); });
        p.dragging = false;
        p.pointerDrag = {};
    }
}

void EventSystem::ProcessDrag() {
    PointerEventData& p = pointer_;
    if (!p.IsPointerMoving() || !p.pointerDrag) return;
    if (!p.dragging) {
        float threshold = static_cast<float>(pixelDragThreshold);
        // Compares squared lengths, which needs no square root. With a threshold of 10, a move of
        // (6, 8) gives 100 and starts the drag, while (6, 7) gives 85 and does not.
        bool far =
            !p.useDragThreshold || (p.position - p.pressPosition).sqrMagnitude() >= threshold * threshold;
        if (!far) return;
        Execute<IBeginDragHandler>(p.pointerDrag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
        p.dragging = true;
        onBeginDrag.Invoke(p);
    }
    // A drag by the pressed object itself skips this and keeps the click eligible.
    if (p.pointerPress && p.pointerPress != p.pointerDrag) {
        // The drag takes over: the pressed control lets go and will not click.
        Execute<IPointerUpHandler>(p.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
        p.eligibleForClick = false;
        p.pointerPress = {};
        p.rawPointerPress = {};
    }
    if (p.pointerDrag) Execute<IDragHandler>(p.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(p); });
}

void EventSystem::HandlePointerExitAndEnter(GameObject* newEnter) {
    PointerEventData& p = pointer_;
    // Objects torn down since the last frame leave the hover list silently.
    std::erase_if(p.hovered, [](const Ref<GameObject>& g) { return !g; });
    // Without an old or a new target there is no shared parent to stop at, so everything hovered
    // gets its exit. This also covers a target destroyed while hovered: its parents exit, then
    // enter again if they are above the new target.
    if (!newEnter || !p.pointerEnter) {
        auto hovered = p.hovered;
        for (auto& h : hovered)
            if (h) Execute<IPointerExitHandler>(h.get(), [&](IPointerExitHandler& x) { x.OnPointerExit(p); });
        p.hovered.clear();
        if (!newEnter) {
            p.pointerEnter = {};
            return;
        }
    }
    if (p.pointerEnter.get() == newEnter) return;
    // Moving from button A to button B in one panel exits A and enters B; the panel, being the
    // common root, hears nothing.
    GameObject* root = CommonRoot(p.pointerEnter.get(), newEnter);
    if (p.pointerEnter) {
        for (GameObject* t = p.pointerEnter.get(); t && t != root; t = ParentOf(t)) {
            Execute<IPointerExitHandler>(t, [&](IPointerExitHandler& x) { x.OnPointerExit(p); });
            std::erase_if(p.hovered, [t](const Ref<GameObject>& g) { return g.get() == t; });
        }
    }
    // Set between the two walks, so exit handlers read the old target and enter handlers the new
    // one.
    p.pointerEnter = Ref<GameObject>(newEnter);
    for (GameObject* t = newEnter; t && t != root; t = ParentOf(t)) {
        Execute<IPointerEnterHandler>(t, [&](IPointerEnterHandler& x) { x.OnPointerEnter(p); });
        p.hovered.emplace_back(t);
    }
}

}  // namespace engine
