#pragma once
// A base for actions whose effect has a strength (shakes, wobbles); no action of the engine derives from it
// yet. Its state copies the amplitude and starts with an amplitude rate of 1.
#include "orbkit/actions/OrbFiniteTimeAction.h"

namespace OrbKit::Actions {

class OrbAmplitudeAction : public OrbFiniteTimeAction {
public:
    float Amplitude;

protected:
    OrbAmplitudeAction(float duration, float amplitude)
        : OrbFiniteTimeAction(duration), Amplitude(amplitude) {}
};

class OrbAmplitudeActionState : public OrbFiniteTimeActionState {
public:
    OrbAmplitudeActionState(std::shared_ptr<OrbAmplitudeAction> action,
                            const engine::Ref<engine::GameObject>& target)
        : OrbFiniteTimeActionState(action, target), Amplitude(action->Amplitude) {}

    float Amplitude;
    float AmplitudeRate = 1.0f;
};

}  // namespace OrbKit::Actions
