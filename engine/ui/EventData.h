#pragma once
// What the event system tells the components that answer pointer and selection events.
//
//   void OnPointerClick(PointerEventData& e) override {
//       if (e.button != PointerEventData::InputButton::Left) return;
//       Log::Info("clicked at " + std::to_string(e.position.x));
//   }
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {

class Graphic;

// One UI element found under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    int depth = 0;         // drawing position inside its canvas
    int sortingLayer = 0;  // of its canvas
    int sortingOrder = 0;
    int index = 0;  // position in the results (0 = top-most)
    Vector2 screenPosition;
    bool isValid() const { return static_cast<bool>(gameObject); }
};

class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    bool used = false;
    void Use() { used = true; }
    Ref<GameObject> selectedObject;
};

class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left, Right, Middle };

    int pointerId = -1;
    InputButton button = InputButton::Left;
    Vector2 position, delta, pressPosition, scrollDelta;
    int clickCount = 0;
    float clickTime = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;

    Ref<GameObject> pointerEnter;     // what the pointer is over (the first hit)
    Ref<GameObject> pointerPress;     // what took the press (answers down, or click)
    Ref<GameObject> rawPointerPress;  // what was hit at the press
    Ref<GameObject> pointerClick;     // what will take the click
    Ref<GameObject> pointerDrag;      // what takes the drag
    Ref<GameObject> lastPress;
    RaycastResult pointerCurrentRaycast, pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }
};

}  // namespace engine
