/*
 * Carries button presses to listeners as integer keys. A sender's Awake hooks its button's click,
 * and a listener's Awake registers it with the senders on and below its object. The two may wake
 * in either order, since registering does not need the button.
 */
#include "ui/ButtonEventSender.h"

#include <algorithm>

#include "engine/core/ComponentBinder.h"
#include "engine/core/GameObject.h"

void ButtonEventSender::Awake() {
    _button = GetComponent<engine::Button>();
    if (_button) _button->onClick.Add(engine::Delegate<void()>(this, &ButtonEventSender::OnPressed));
}

void ButtonEventSender::RegisteListener(ButtonEventListener* listener) {
    if (!listener) return;
    // A second entry for the same listener would make it hear each press twice.
    if (std::find(_listeners.begin(), _listeners.end(), engine::Ref<ButtonEventListener>(listener)) !=
        _listeners.end())
        return;
    _listeners.emplace_back(listener);
}

void ButtonEventSender::OnPressed() {
    // Read once per press, so all listeners get the same key.
    const int key = GetButtonKey();
    const auto listeners = _listeners;  // a listener may register another while it hears the press
    for (const auto& l : listeners)
        if (l) l->ButtonPressed(key);
}

void ButtonEventSender::Bind(engine::ComponentBinder<ButtonEventSender>&) {}

void ButtonEventListener::Awake() {
    _btnSenders = gameObject()->GetComponentsInChildren<ButtonEventSender>(true);
    for (auto& s : _btnSenders) s->RegisteListener(this);
}

void ButtonEventListener::Bind(engine::ComponentBinder<ButtonEventListener>&) {}
