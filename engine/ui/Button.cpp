/*
 * Turns a left click or a direct call of Press into onClick, followed by the data-wired messages.
 */
#include "engine/ui/Button.h"

#include "engine/core/ComponentBinder.h"

namespace engine {

void Button::Press() {
    // Checked here rather than in OnPointerClick, so presses from code obey it too.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
    auto messages = onClickMessages;  // a receiver may rewire the button
    for (const auto& m : messages) m.Send();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::Bind(ComponentBinder<Button>& b) {
    b.Base<Selectable>();
    b.Field("onClickMessages", &Button::onClickMessages);
}

}  // namespace engine
