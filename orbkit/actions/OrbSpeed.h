#pragma once
// Runs an action faster or slower by scaling the frame's delta time. Not a finite-time action: it cannot sit
// in a sequence, spawn, parallel, repeat or ease; run it directly on a target.
//
//   OrbActionExtension::RunAction(obj, std::make_shared<OrbSpeed>(move, 2.0f));   // twice as fast
#include "orbkit/actions/OrbFiniteTimeAction.h"

namespace OrbKit::Actions {

class OrbSpeed : public OrbAction {
public:
    // Throws OrbArgumentError for a missing action.
    OrbSpeed(OrbFiniteTimeActionPtr action, float speed);

    float Speed;
    OrbFiniteTimeActionPtr InnerAction;

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    // A speed action over the inner action reversed, at the same speed.
    std::shared_ptr<OrbSpeed> Reverse();
};

class OrbSpeedState : public OrbActionState {
public:
    OrbSpeedState(std::shared_ptr<OrbSpeed> action, const engine::Ref<engine::GameObject>& target);

    float Speed;
    std::shared_ptr<OrbFiniteTimeActionState> InnerActionState;

    bool IsDone() const override { return InnerActionState->IsDone(); }
    void Stop() override;
    void Step(float dt) override { InnerActionState->Step(Speed * dt); }
};

}  // namespace OrbKit::Actions
