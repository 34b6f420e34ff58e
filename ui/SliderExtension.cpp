/*
 * Turns a run of slider changes into one delayed call by restarting a short wait on each
 * StartSetValue.
 */
#include "ui/SliderExtension.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/GameObject.h"

void SliderExtension::InitInStart() {
    _slider = GetComponent<engine::Slider>();
    if (_slider) _slider->onValueChanged.Add(engine::Delegate<void(float)>(this, &SliderExtension::OnDraged));
}

void SliderExtension::StartSetValue(float f) {
    // Dropping the pending wait restarts the delay: calls at 0, 0.05 and 0.08 s end in one
    // SetWhenDragStop at about 0.18 s, with the last value.
    if (_delaySeter) StopRoutine(_delaySeter);
    _delaySeter = StartRoutine(SetLater(f));
}

engine::Routine SliderExtension::SetLater(float f) {
    co_await engine::WaitForSeconds(0.1f);
    SetWhenDragStop(f);
}

void SliderExtension::Bind(engine::ComponentBinder<SliderExtension>& b) {
    b.Field("_slider", &SliderExtension::_slider);
}
