/*
 * Holds a number within a range and shows it through the anchors of the fill and handle. A left
 * press or drag goes to UpdateDrag, which turns the pointer into a fraction along the slider's
 * axis and hands it to SetNormalizedValue. The setters and drags all end in Set, which clamps,
 * stores, redraws and only then notifies.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentBinder.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

float Slider::ClampValue(float v) const {
    // The limits may come in either order: 10 and 0 clamp like 0 and 10, while normalizedValue
    // still runs from minValue to maxValue.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::value() const {
    // Clamped again on reading, since minValue or maxValue may have changed after value_ was
    // stored.
    return ClampValue(value_);
}
void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    // A range without width has no fraction to compute, so it counts as the start.
    if (Mathf::Approximately(minValue, maxValue)) return 0;
    return Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float n) {
    SetValue(Mathf::Lerp(minValue, maxValue, n));
}

void Slider::Set(float v, bool notify) {
    float next = ClampValue(v);
    // Compared after clamping: at 10 in a range of 0 to 10, setting 12 gives 10 again and raises
    // nothing. The visuals are still refreshed, as the range may have changed.
    bool changed = next != value_;
    value_ = next;
    UpdateVisuals();
    if (!changed || !notify) return;
    onValueChanged.Invoke(value_);
    // A copy, so a receiver that edits the list doesn't disturb the loop.
    auto messages = onValueChangedMessages;
    for (const auto& m : messages) m.Send();
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    if (fillRect) {
        Vector2 lo = fillRect->anchorMin(), hi = fillRect->anchorMax();
        // Only the slider's axis is touched. At n = 0.25 the fill spans 0 to 0.25, or 0.75 to 1
        // when reversed.
        lo[a] = reversed() ? 1 - n : 0;
        hi[a] = reversed() ? 1 : n;
        fillRect->SetAnchors(lo, hi);
    }
    if (handleRect) {
        Vector2 lo = handleRect->anchorMin(), hi = handleRect->anchorMax();
        lo[a] = hi[a] = reversed() ? 1 - n : n;
        handleRect->SetAnchors(lo, hi);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* area = nullptr;
    if (handleRect) area = AsRectTransform(handleRect->parent());
    if (!area && fillRect) area = AsRectTransform(fillRect->parent());
    if (!area) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, local)) return;
    Rect r = area->rect();
    int a = axis();
    float size = r.size()[a];
    if (size <= 0) return;
    // With a start of -100 and a size of 200, a local 50 gives 0.75; a grab offset of 10 makes it
    // 0.7. Points beyond the ends clamp to 0 or 1.
    float n = std::clamp((local[a] - grabOffset_[a] - r.position()[a]) / size, 0.0f, 1.0f);
    SetNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    // Runs before the checks so the base tracks the press even when the slider ignores it.
    Selectable::OnPointerDown(e);
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    // Reset first, or the grip of an earlier press would shift a press on the track.
    grabOffset_ = {};
    if (handleRect && RectTransformUtility::RectangleContainsScreenPoint(handleRect.get(), e.position)) {
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handleRect.get(), e.position, local))
            grabOffset_ = local;
        return;
    }
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

void Slider::Start() {
    // Brings a bound value into range without raising a change.
    Set(value_, false);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::Bind(ComponentBinder<Slider>& b) {
    b.Base<Selectable>();
    b.Field("fillRect", &Slider::fillRect);
    b.Field("handleRect", &Slider::handleRect);
    b.Field("direction", &Slider::direction);
    b.Field("minValue", &Slider::minValue);
    b.Field("maxValue", &Slider::maxValue);
    b.Field("wholeNumbers", &Slider::wholeNumbers);
    b.Field("value", &Slider::value_);
    b.Field("onValueChangedMessages", &Slider::onValueChangedMessages);
}

}  // namespace engine
