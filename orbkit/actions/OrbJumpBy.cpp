/*
 * Moves an object along a straight line in local space with a parabolic lift on y. Starting an
 * action creates a state that copies the parameters and captures the start position, and Update
 * then rewrites the local position from them. The absolute jump reuses the relative Update and
 * differs only in its Delta.
 */
#include "orbkit/actions/OrbJumpBy.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

std::shared_ptr<OrbActionState> OrbJumpBy::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbJumpByState>(SharedAs<OrbJumpBy>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbJumpBy::Reverse() {
    return std::make_shared<OrbJumpBy>(Duration(), -Position, Height, Jumps);
}

OrbJumpByState::OrbJumpByState(std::shared_ptr<OrbJumpBy> action,
                               const engine::Ref<engine::GameObject>& target)
    : OrbFiniteTimeActionState(action, target),
      Delta(action->Position),
      Height(action->Height),
      Jumps(action->Jumps) {
    if (target) StartPosition = target->transform()->localPosition();
    P = StartPosition;
}

void OrbJumpByState::Update(float t) {
    if (!Target) return;
    engine::Transform* tf = Target->transform();
    const engine::Vector3 current = tf->localPosition();
    StartPosition = StartPosition + (current - P);
    // Fraction of the current hop. With Jumps 2, t 0.25 gives f 0.5 and a lift of Height; t 1
    // gives f 0, so the jump lands without lift.
    const float f = std::fmod(static_cast<float>(Jumps) * t, 1.0f);
    const engine::Vector3 next(StartPosition.x + Delta.x * t,
                               StartPosition.y + Delta.y * t + 4.0f * Height * f * (1.0f - f),
                               StartPosition.z + Delta.z * t);
    tf->SetLocalPosition(next);
    P = next;
}

std::shared_ptr<OrbActionState> OrbJumpTo::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbJumpToState>(SharedAs<OrbJumpTo>(), target);
}

OrbJumpToState::OrbJumpToState(std::shared_ptr<OrbJumpTo> action,
                               const engine::Ref<engine::GameObject>& target)
    : OrbJumpByState(action, target) {
    // The base constructor copied the end position into Delta; with StartPosition captured it
    // becomes a distance.
    Delta = action->Position - StartPosition;
}

}  // namespace OrbKit::Actions
