/*
 * Fades objects by writing an opacity computed from normalized time on every update. Each action
 * creates a state for one target, and the state does the writing; a null target makes the update
 * do nothing. The in and out fades write absolute values and ignore the current opacity, while
 * OrbFadeTo blends from the opacity read when its state is built. The Spine pair follows the same
 * scheme through a different alpha setter.
 */
#include "orbkit/actions/OrbFade.h"

#include "orbkit/actions/OrbActionErrors.h"
#include "orbkit/actions/OrbActionExtension.h"
#include "orbkit/actions/OrbStatePool.h"
#include "orbkit/utils/OrbExtension.h"

namespace OrbKit::Actions {

std::shared_ptr<OrbActionState> OrbFadeIn::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbFadeInState>(SharedAs<OrbFadeIn>(), target);
}
std::shared_ptr<OrbFiniteTimeAction> OrbFadeIn::Reverse() {
    return std::make_shared<OrbFadeOut>(Duration());
}
void OrbFadeInState::Update(float t) {
    // Time is the opacity itself, so an object that was half visible jumps to near 0 when the fade
    // begins.
    if (Target) OrbActionExtension::setOpacity(Target, t);
}

std::shared_ptr<OrbActionState> OrbFadeOut::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbFadeOutState>(SharedAs<OrbFadeOut>(), target);
}
std::shared_ptr<OrbFiniteTimeAction> OrbFadeOut::Reverse() {
    return std::make_shared<OrbFadeIn>(Duration());
}
void OrbFadeOutState::Update(float t) {
    if (Target) OrbActionExtension::setOpacity(Target, 1.0f - t);
}

std::shared_ptr<OrbActionState> OrbFadeTo::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbFadeToState>(SharedAs<OrbFadeTo>(), target);
}
std::shared_ptr<OrbFiniteTimeAction> OrbFadeTo::Reverse() {
    // The action stores only the end opacity; the starting one is known only to a running state,
    // so there is nothing to build a reverse from.
    throw OrbNotImplementedError("OrbFadeTo has no reverse");
}
OrbFadeToState::OrbFadeToState(std::shared_ptr<OrbFadeTo> action,
                               const engine::Ref<engine::GameObject>& target)
    : OrbFiniteTimeActionState(action, target), ToOpacity(action->ToOpacity) {
    // Read once, so later outside changes to the opacity are overwritten by the next update. With
    // no target it stays 0.
    if (target) FromOpacity = OrbActionExtension::getOpacity(target);
}
void OrbFadeToState::Update(float t) {
    // From 0.2 to 1, t = 0.5 writes 0.6. The value is not clamped here: an overshooting ease
    // passing 1.1 would write 1.08.
    if (Target) OrbActionExtension::setOpacity(Target, FromOpacity + (ToOpacity - FromOpacity) * t);
}

std::shared_ptr<OrbActionState> OrbSpineFadeIn::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbSpineFadeInState>(SharedAs<OrbSpineFadeIn>(), target);
}
std::shared_ptr<OrbFiniteTimeAction> OrbSpineFadeIn::Reverse() {
    // Reverses within the Spine pair, so the way back uses the same alpha setter.
    return std::make_shared<OrbSpineFadeOut>(Duration());
}
void OrbSpineFadeInState::Update(float t) {
    if (Target) Utils::OrbExtension::SetAlpha(Target, t);
}

std::shared_ptr<OrbActionState> OrbSpineFadeOut::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbSpineFadeOutState>(SharedAs<OrbSpineFadeOut>(), target);
}
std::shared_ptr<OrbFiniteTimeAction> OrbSpineFadeOut::Reverse() {
    return std::make_shared<OrbSpineFadeIn>(Duration());
}
void OrbSpineFadeOutState::Update(float t) {
    if (Target) Utils::OrbExtension::SetAlpha(Target, 1.0f - t);
}

}  // namespace OrbKit::Actions
