#pragma once
// Tells which of several buttons was pressed: each button carries a sender whose GetButtonKey names it,
// and a ButtonEventListener on an object above them hears ButtonPressed(key) from all of them.
//
//   class ColourKey : public ButtonEventSender { int GetButtonKey() override { return colour; } ... };
//   class Palette : public ButtonEventListener { void ButtonPressed(int key) override { Pick(key); } };
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class ButtonEventListener;

class ButtonEventSender : public engine::Component {
public:
    std::vector<engine::Ref<ButtonEventListener>> _listeners;  // each once, in the order registered
    engine::Ref<engine::Button> _button;

    virtual int GetButtonKey() = 0;

    void RegisteListener(ButtonEventListener* listener);
    void OnPressed();

    void Awake() override;
    static void Bind(engine::ComponentBinder<ButtonEventSender>& b);
};

class ButtonEventListener : public engine::Component {
public:
    std::vector<engine::Ref<ButtonEventSender>> _btnSenders;

    virtual void ButtonPressed(int key) = 0;

    // Registers with every sender on this object and below it (inactive ones too).
    void Awake() override;
    static void Bind(engine::ComponentBinder<ButtonEventListener>& b);
};
