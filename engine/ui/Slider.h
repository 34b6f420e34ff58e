#pragma once
// A control for a value in a range: pressing on it jumps the value to the pointer (pressing the handle
// keeps the grip point), dragging moves it; the fill rectangle's anchors and the handle's follow the value.
//
//   slider->minValue = 0;  slider->maxValue = 10;  slider->wholeNumbers = true;
//   slider->onValueChanged.Add([](float v) { Log::Info(std::to_string(v)); });
//   slider->SetValue(3);
//
// The pointer is measured in the handle's parent rectangle (or the fill's parent without a handle).
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/MessageTarget.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect, handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    Event<void(float)> onValueChanged;
    std::vector<MessageTarget> onValueChangedMessages;

    float value() const;
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void Start() override;
    void OnEnable() override;
    static void Bind(ComponentBinder<Slider>& b);

private:
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    int axis() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    }
    bool reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }

    float value_ = 0;
    Vector2 grabOffset_;
};

}  // namespace engine
