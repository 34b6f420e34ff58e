/*
 * Turns pointer and selection events into a single state and fades the target graphic to that
 * state's colour. The handlers set the flags pointerInside_, pointerDown_ and selected_, then call
 * ApplyState, which gets the state from currentState and returns early while it is already shown.
 * Update repeats that call, so changes in the canvas groups above reach the tint too. OnEnable and
 * OnDisable discard the remembered state, so the next ApplyState tints afresh.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void ColorBlock::BindFields(FieldList<ColorBlock>& f) {
    f.Field("normalColor", &ColorBlock::normalColor);
    f.Field("highlightedColor", &ColorBlock::highlightedColor);
    f.Field("pressedColor", &ColorBlock::pressedColor);
    f.Field("selectedColor", &ColorBlock::selectedColor);
    f.Field("disabledColor", &ColorBlock::disabledColor);
    f.Field("colorMultiplier", &ColorBlock::colorMultiplier);
    f.Field("fadeDuration", &ColorBlock::fadeDuration);
}

void Selectable::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    // interactable_ is already false here, so a deselect raised by this call resolves to Disabled,
    // not to Normal.
    if (!on && EventSystem::current()->currentSelectedGameObject().get() == gameObject())
        EventSystem::current()->SetSelectedGameObject(nullptr);
    ApplyState(false);
}

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    for (Transform* t = transform(); t; t = t->parent()) {
        bool stop = false;
        for (Component* c : t->gameObject()->components()) {
            if (c->kind() != ComponentKind::CanvasGroup || !c->enabled()) continue;
            auto* g = static_cast<CanvasGroup*>(c);
            if (!g->interactable) return false;
            // Only noted, not acted on at once: the other groups on the same object must still be
            // checked before the climb ends.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}

Selectable::State Selectable::currentState() const {
    // The order is the priority. A selected control held under the pointer is Pressed, on release
    // Highlighted, and Selected once the pointer leaves.
    if (!IsInteractable()) return State::Disabled;
    if (pointerDown_) return State::Pressed;  // also while dragged off it, until the release
    if (pointerInside_) return State::Highlighted;
    if (selected_) return State::Selected;
    return State::Normal;
}

void Selectable::ApplyState(bool instant) {
    State s = currentState();
    // Keeps the call from Update from starting a new fade each frame. An edit to colors alone
    // therefore shows only at the next state change.
    if (shownValid_ && s == shown_) return;
    shown_ = s;
    shownValid_ = true;
    if (transition != Transition::ColorTint || !targetGraphic) return;
    Color c = colors.normalColor;
    switch (s) {
        case State::Normal:
            c = colors.normalColor;
            break;
        case State::Highlighted:
            c = colors.highlightedColor;
            break;
        case State::Pressed:
            c = colors.pressedColor;
            break;
        case State::Selected:
            c = colors.selectedColor;
            break;
        case State::Disabled:
            c = colors.disabledColor;
            break;
    }
    targetGraphic->CrossFadeColor(c * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true,
                                  true);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyState(false);
}
void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyState(false);
}
void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // Selection needs an interactable control, but the press is recorded either way, so one that
    // becomes interactable while held shows Pressed.
    if (IsInteractable()) EventSystem::current()->SetSelectedGameObject(gameObject());
    pointerDown_ = true;
    ApplyState(false);
}
void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    pointerDown_ = false;
    ApplyState(false);
}
void Selectable::OnSelect(BaseEventData&) {
    selected_ = true;
    ApplyState(false);
}
void Selectable::OnDeselect(BaseEventData&) {
    selected_ = false;
    ApplyState(false);
}

void Selectable::Awake() {
    // An assigned graphic wins; the one on this object is the fallback.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    shownValid_ = false;
    ApplyState(true);
}

void Selectable::OnDisable() {
    // Cleared so that a release or exit missed while disabled can't leave the control pressed or
    // highlighted when it returns.
    pointerInside_ = pointerDown_ = selected_ = false;
    shownValid_ = false;
    // The tint multiplies the graphic's colour, so white gives back its own look.
    if (transition == Transition::ColorTint && targetGraphic) targetGraphic->SetTint(Color::white());
}

void Selectable::Update() {
    ApplyState(false);
}

void Selectable::Bind(ComponentBinder<Selectable>& b) {
    b.Field("interactable", &Selectable::interactable_);
    b.Field("transition", &Selectable::transition);
    b.Field("colors", &Selectable::colors);
    b.Field("targetGraphic", &Selectable::targetGraphic);
}

}  // namespace engine
