/*
 * An on/off control, and a group that turns its other toggles off when one turns on. A toggle
 * joins its group when enabled and leaves it when disabled. Changes go through Toggle::Set, which
 * may refuse to turn the last one off, stores the new state and has the group clear the others
 * before its own listeners run. The group writes the others' state directly instead of calling
 * Set, so that rule does not apply to them.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/ComponentBinder.h"

namespace engine {

void Toggle::SetGroup(Ref<ToggleGroup> group) {
    if (group_ == group) return;
    if (group_) group_->Unregister(this);
    group_ = group;
    // An inactive toggle only remembers the group; OnEnable registers it later.
    if (group_ && isActiveAndEnabled()) {
        group_->Register(this);
        if (isOn_) group_->NotifyToggleOn(this);
    }
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    // Setting the same state refreshes the checkmark but tells no listener.
    if (isOn_ == on) {
        ShowCheckmark();
        return;
    }
    // A group that needs one toggle on keeps its last one on.
    if (!on && group_ && group_->isActiveAndEnabled() && !group_->allowSwitchOff && isActiveAndEnabled()) {
        bool another = false;
        // ActiveToggles lists the toggles that are on. If this is the only one, the change is
        // dropped and no listener hears of it.
        for (auto& t : group_->ActiveToggles()) another = another || t.get() != this;
        if (!another) return;
    }
    isOn_ = on;
    // isOn_ is already set, so listeners of the toggles being cleared see this one on. They are
    // told even when notify is false, which silences only this toggle's own listeners.
    if (on && group_ && group_->isActiveAndEnabled() && isActiveAndEnabled()) group_->NotifyToggleOn(this);
    ShowCheckmark();
    if (!notify) return;
    onValueChanged.Invoke(isOn_);
    auto messages = onValueChangedMessages;
    for (const auto& m : messages) m.Send();
}

void Toggle::ShowCheckmark() {
    // Hides the graphic through its alpha, at once, and leaves it enabled.
    if (graphic) graphic->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0, true);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::Start() {
    ShowCheckmark();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (group_) group_->Register(this);
    ShowCheckmark();
}

void Toggle::OnDisable() {
    if (group_) group_->Unregister(this);
    Selectable::OnDisable();
}

void Toggle::Bind(ComponentBinder<Toggle>& b) {
    b.Base<Selectable>();
    b.Field("graphic", &Toggle::graphic);
    b.Field("group", &Toggle::group_);
    // Bound directly, so loading sends no events; OnEnable and Start draw the result.
    b.Field("isOn", &Toggle::isOn_);
    b.Field("onValueChangedMessages", &Toggle::onValueChangedMessages);
}

void ToggleGroup::Register(Toggle* t) {
    Ref<Toggle> r(t);
    // Registering twice leaves a single entry.
    if (std::find(toggles_.begin(), toggles_.end(), r) == toggles_.end()) toggles_.push_back(r);
}

void ToggleGroup::Unregister(Toggle* t) {
    // Also sweeps out entries whose toggle no longer exists.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on) {
    // Listeners may enable, disable or regroup toggles and so alter toggles_, hence the copy; the
    // null test below skips references that have become empty.
    auto toggles = toggles_;
    for (auto& t : toggles)
        if (t && t.get() != on && t->isOn_) {
            t->isOn_ = false;
            t->ShowCheckmark();
            t->onValueChanged.Invoke(false);
            auto messages = t->onValueChangedMessages;
            for (const auto& m : messages) m.Send();
        }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (auto& t : toggles_)
        if (t && t->isOn()) return true;
    return false;
}

std::vector<Ref<Toggle>> ToggleGroup::ActiveToggles() const {
    std::vector<Ref<Toggle>> out;
    for (auto& t : toggles_)
        if (t && t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff() {
    // Set would refuse to turn off the last toggle, so the rule is lifted for the loop and then
    // restored. Listeners called meanwhile see allowSwitchOff as true.
    bool keep = allowSwitchOff;
    allowSwitchOff = true;
    auto toggles = toggles_;
    for (auto& t : toggles)
        if (t) t->SetIsOn(false);
    allowSwitchOff = keep;
}

void ToggleGroup::Bind(ComponentBinder<ToggleGroup>& b) {
    b.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

}  // namespace engine
