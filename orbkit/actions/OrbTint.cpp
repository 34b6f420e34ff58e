/*
 * Blends a target's colour linearly over the progress t. Each state reads the starting colour
 * once, in its constructor, and then computes every update from that stored value. Rounding
 * therefore does not build up from frame to frame, and the same t gives the same colour again.
 */
#include "orbkit/actions/OrbTint.h"

#include "engine/render/Renderer.h"
#include "orbkit/actions/OrbActionErrors.h"
#include "orbkit/actions/OrbActionExtension.h"
#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

std::shared_ptr<OrbActionState> OrbTintTo::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbTintToState>(SharedAs<OrbTintTo>(), target);
}

// Containers pass this on: reversing an OrbSpawn that holds an OrbTintTo throws as well.
std::shared_ptr<OrbFiniteTimeAction> OrbTintTo::Reverse() {
    throw OrbNotImplementedError("OrbTintTo has no reverse");
}

OrbTintToState::OrbTintToState(std::shared_ptr<OrbTintTo> action,
                               const engine::Ref<engine::GameObject>& target)
    : OrbFiniteTimeActionState(action, target),
      ColorFrom(OrbActionExtension::getColor(target)),
      ColorTo(action->ColorTo) {}

void OrbTintToState::Update(float t) {
    if (!Target || !Target->GetComponent<engine::Renderer>()) return;
    // Red going from 0.2 to 1.0 is 0.4 at t = 0.25.
    OrbActionExtension::setColor(Target, engine::Color(ColorFrom.r + (ColorTo.r - ColorFrom.r) * t,
                                                       ColorFrom.g + (ColorTo.g - ColorFrom.g) * t,
                                                       ColorFrom.b + (ColorTo.b - ColorFrom.b) * t, 1.0f));
}

std::shared_ptr<OrbActionState> OrbTintBy::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbTintByState>(SharedAs<OrbTintBy>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbTintBy::Reverse() {
    // The reversed action starts from the colour found when it starts itself, so it leads back to
    // the original only if it follows the forward one.
    return std::make_shared<OrbTintBy>(Duration(), -DeltaR, -DeltaG, -DeltaB);
}

OrbTintByState::OrbTintByState(std::shared_ptr<OrbTintBy> action,
                               const engine::Ref<engine::GameObject>& target)
    : OrbFiniteTimeActionState(action, target),
      DeltaB(action->DeltaB),
      DeltaG(action->DeltaG),
      DeltaR(action->DeltaR) {
    const engine::Color from = OrbActionExtension::getColor(target);
    FromR = from.r;
    FromG = from.g;
    FromB = from.b;
}

void OrbTintByState::Update(float t) {
    // Sums are not clamped here: a start of 0.8 with a delta of 0.5 passes 1.3 at t = 1.
    OrbActionExtension::setColor(
        Target, engine::Color(FromR + DeltaR * t, FromG + DeltaG * t, FromB + DeltaB * t, 1.0f));
}

}  // namespace OrbKit::Actions
