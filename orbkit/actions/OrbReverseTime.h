#pragma once
// Plays another action backwards in time: its state gets Update(1 - t).
//
//   auto back = std::make_shared<OrbReverseTime>(std::make_shared<OrbEaseBounceOut>(drop));
#include "orbkit/actions/OrbFiniteTimeAction.h"

namespace OrbKit::Actions {

class OrbReverseTime : public OrbFiniteTimeAction {
public:
    explicit OrbReverseTime(OrbFiniteTimeActionPtr action);

    OrbFiniteTimeActionPtr Other;

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    // The wrapped action itself (not a copy).
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override { return Other; }
};

class OrbReverseTimeState : public OrbFiniteTimeActionState {
public:
    OrbReverseTimeState(std::shared_ptr<OrbReverseTime> action,
                        const engine::Ref<engine::GameObject>& target);

    OrbFiniteTimeActionPtr Other;
    std::shared_ptr<OrbFiniteTimeActionState> OtherState;

    void Stop() override;
    void Update(float t) override;
};

}  // namespace OrbKit::Actions
