#pragma once
// Blinks the object's renderer Times times: each blink is one slice of the run, hidden in its first half and
// shown in its second. When the run ends the renderer gets back the enabled flag it had at the start (a
// blink removed early does not restore it). Reverse: the same blink.
//
//   OrbActionExtension::RunAction(hero, std::make_shared<OrbBlink>(1.0f, 5));
#include <cstdint>

#include "orbkit/actions/OrbFiniteTimeAction.h"

namespace OrbKit::Actions {

class OrbBlink : public OrbFiniteTimeAction {
public:
    OrbBlink(float duration, uint32_t blinks) : OrbFiniteTimeAction(duration), Times(blinks) {}
    uint32_t Times;
    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbBlinkState : public OrbFiniteTimeActionState {
public:
    OrbBlinkState(std::shared_ptr<OrbBlink> action, const engine::Ref<engine::GameObject>& target);
    uint32_t Times;
    bool OriginalState;
    void Update(float t) override;
    void Stop() override;
};

}  // namespace OrbKit::Actions
