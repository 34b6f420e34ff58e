#pragma once
// Scales the start size of every particle system on the object and below it, as a factor of the start size
// found when the state starts (from StartScale to EndScale times that size). Changes nothing on an object
// without particle systems. No reverse (OrbNotImplementedError).
//
//   OrbActionExtension::RunAction(fire, std::make_shared<OrbScaleParticleTo>(2.0f, 1.0f, 3.0f));
#include "orbkit/actions/OrbFiniteTimeAction.h"

namespace OrbKit::Actions {

class OrbScaleParticleTo : public OrbFiniteTimeAction {
public:
    OrbScaleParticleTo(float duration, float startScale, float endScale)
        : OrbFiniteTimeAction(duration), EndScale(endScale), StartScale(startScale) {}
    float EndScale;
    float StartScale;
    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbScaleToParticleState : public OrbFiniteTimeActionState {
public:
    OrbScaleToParticleState(std::shared_ptr<OrbScaleParticleTo> action,
                            const engine::Ref<engine::GameObject>& target);
    float Delta;
    float EndScale;
    float StartScale;
    float OriginSize;
    void Update(float t) override;
};

}  // namespace OrbKit::Actions
