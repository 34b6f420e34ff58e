#pragma once
// Plays an action a number of times; every cycle starts a fresh inner state, so the inner action recaptures
// its start values each time (a relative move repeated 3 times moves 3 times as far).
//
//   OrbActionExtension::RunAction(coin, std::make_shared<OrbRepeat>(std::make_shared<OrbJumpBy>(0.5f,
//   Vector3(), 2, 1), 3));
//
// With an instant inner action Times is one less than the count given: an action that acts when its state
// is made runs n times, a callback max(1, n - 1) times.
#include <cstdint>

#include "orbkit/actions/OrbFiniteTimeAction.h"

namespace OrbKit::Actions {

class OrbRepeat : public OrbFiniteTimeAction {
public:
    // Throws OrbArgumentError for a missing action or times 0.
    OrbRepeat(OrbFiniteTimeActionPtr action, uint32_t times);

    bool ActionInstant;
    uint32_t Times;
    uint32_t Total = 0;
    OrbFiniteTimeActionPtr InnerAction;

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbRepeatState : public OrbFiniteTimeActionState {
public:
    OrbRepeatState(std::shared_ptr<OrbRepeat> action, const engine::Ref<engine::GameObject>& target);

    bool ActionInstant;
    float NextDt;  // normalized time at which the current cycle ends
    OrbFiniteTimeActionPtr InnerAction;
    std::shared_ptr<OrbFiniteTimeActionState> InnerActionState;
    uint32_t Times;
    uint32_t Total;

    bool IsDone() const override { return Total == Times; }
    void Stop() override;
    void Update(float t) override;
};

}  // namespace OrbKit::Actions
