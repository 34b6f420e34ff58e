#pragma once
// An on/off control: a click flips isOn, shows or hides its checkmark graphic and raises onValueChanged.
// Toggles of one ToggleGroup allow one on at a time (none too with allowSwitchOff).
//
//   toggle->onValueChanged.Add([](bool on) { Settings::SetInt("sound", on); });
//   toggle->SetIsOn(false);                        // raises onValueChanged when it changes
//   toggle->SetIsOnWithoutNotify(true);
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/MessageTarget.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;  // the checkmark
    Event<void(bool)> onValueChanged;
    std::vector<MessageTarget> onValueChangedMessages;

    Ref<ToggleGroup> group() const { return group_; }
    void SetGroup(Ref<ToggleGroup> group);
    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& e) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Bind(ComponentBinder<Toggle>& b);

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowCheckmark();
    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    void NotifyToggleOn(Toggle* toggle);
    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    bool AnyTogglesOn() const;
    std::vector<Ref<Toggle>> ActiveToggles() const;
    void SetAllTogglesOff();
    static void Bind(ComponentBinder<ToggleGroup>& b);

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
