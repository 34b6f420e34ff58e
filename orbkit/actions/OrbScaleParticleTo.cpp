/*
 * Drives particle size from a start size measured once, when the state is created. Each update
 * applies the interpolated factor to that measurement and not to the current size, so factors
 * never compound.
 */
#include "orbkit/actions/OrbScaleParticleTo.h"

#include "orbkit/actions/OrbActionErrors.h"
#include "orbkit/actions/OrbActionExtension.h"
#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

std::shared_ptr<OrbActionState> OrbScaleParticleTo::StartAction(
    const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbScaleToParticleState>(SharedAs<OrbScaleParticleTo>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbScaleParticleTo::Reverse() {
    throw OrbNotImplementedError("OrbScaleParticleTo has no reverse");
}

OrbScaleToParticleState::OrbScaleToParticleState(std::shared_ptr<OrbScaleParticleTo> action,
                                                 const engine::Ref<engine::GameObject>& target)
    : OrbFiniteTimeActionState(action, target),
      Delta(action->EndScale - action->StartScale),
      EndScale(action->EndScale),
      StartScale(action->StartScale),
      OriginSize(OrbActionExtension::GetParticleStartSize(target)) {}

void OrbScaleToParticleState::Update(float t) {
    // With StartScale 1, Delta 2 and OriginSize 0.5, t = 0.5 gives a factor of 2 and a size of 1.
    if (Target) OrbActionExtension::SetParticleSize(Target, (StartScale + Delta * t) * OriginSize);
}

}  // namespace OrbKit::Actions
