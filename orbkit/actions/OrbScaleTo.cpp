/*
 * Each state reads the target's local scale once, in its constructor, and keeps a start and a
 * delta per axis; every Update then writes start + delta * t without reading the scale back. The
 * by-factor state builds on the absolute one and replaces only the deltas, so both share the same
 * Update and tween description.
 */
#include "orbkit/actions/OrbScaleTo.h"

#include <typeinfo>

#include "engine/core/Transform.h"
#include "orbkit/actions/OrbActionErrors.h"
#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

std::shared_ptr<OrbActionState> OrbScaleTo::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbScaleToState>(SharedAs<OrbScaleTo>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbScaleTo::Reverse() {
    throw OrbNotImplementedError("OrbScaleTo has no reverse");
}

OrbScaleToState::OrbScaleToState(std::shared_ptr<OrbScaleTo> action,
                                 const engine::Ref<engine::GameObject>& target)
    : OrbFiniteTimeActionState(action, target),
      EndScaleX(action->EndScaleX),
      EndScaleY(action->EndScaleY),
      EndScaleZ(action->EndScaleZ) {
    // Without a target, start and delta keep their zero defaults, and Update returns early too.
    if (!target) return;
    const engine::Vector3 s = target->transform()->localScale();
    StartScaleX = s.x;
    StartScaleY = s.y;
    StartScaleZ = s.z;
    DeltaX = EndScaleX - StartScaleX;
    DeltaY = EndScaleY - StartScaleY;
    DeltaZ = EndScaleZ - StartScaleZ;
}

void OrbScaleToState::Update(float t) {
    if (!Target) return;
    // t is not clamped: from 1 to 2, a t of 1.1 writes 2.1.
    Target->transform()->SetLocalScale(
        engine::Vector3(StartScaleX + DeltaX * t, StartScaleY + DeltaY * t, StartScaleZ + DeltaZ * t));
}

// The exact type check makes any further subclass return false with the tween untouched, since its
// Update could differ.
bool OrbScaleToState::DescribeTween(OrbTween& tween) const {
    // A relative scale differs only in its delta.
    if (typeid(*this) != typeid(OrbScaleToState) && typeid(*this) != typeid(OrbScaleByState)) return false;
    DescribeTiming(tween);
    tween.curve = nullptr;
    tween.start = engine::Vector3(StartScaleX, StartScaleY, StartScaleZ);
    tween.delta = engine::Vector3(DeltaX, DeltaY, DeltaZ);
    tween.channel = OrbTween::Channel::LocalScale;
    return true;
}

std::shared_ptr<OrbActionState> OrbScaleBy::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbScaleByState>(SharedAs<OrbScaleBy>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbScaleBy::Reverse() {
    // Factor 2 becomes 0.5; a factor of 0 has no finite inverse.
    return std::make_shared<OrbScaleBy>(Duration(), 1.0f / EndScaleX, 1.0f / EndScaleY, 1.0f / EndScaleZ);
}

OrbScaleByState::OrbScaleByState(std::shared_ptr<OrbScaleBy> action,
                                 const engine::Ref<engine::GameObject>& target)
    : OrbScaleToState(action, target) {
    if (!target) return;
    // The base constructor took the factors for absolute scales, so its deltas are replaced: start
    // 3 with factor 2 had delta -1, now 3 * 2 - 3 = 3, ending at 6.
    DeltaX = StartScaleX * EndScaleX - StartScaleX;
    DeltaY = StartScaleY * EndScaleY - StartScaleY;
    DeltaZ = StartScaleZ * EndScaleZ - StartScaleZ;
}

}  // namespace OrbKit::Actions
