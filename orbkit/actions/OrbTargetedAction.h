#pragma once
// Plays an action on another object (the forced target) while its own state sits with the object it was
// run on: stopping or destroying that object stops it, the forced target is the one that moves.
//
//   OrbActionExtension::RunAction(director, std::make_shared<OrbTargetedAction>(hero,
//   std::make_shared<OrbFadeOut>(1.0f)));
#include "orbkit/actions/OrbFiniteTimeAction.h"

namespace OrbKit::Actions {

class OrbTargetedAction : public OrbFiniteTimeAction {
public:
    // Throws OrbArgumentError for a missing action.
    OrbTargetedAction(engine::Ref<engine::GameObject> target, OrbFiniteTimeActionPtr action);

    OrbFiniteTimeActionPtr TargetedAction;
    engine::Ref<engine::GameObject> ForcedTarget;

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbTargetedActionState : public OrbFiniteTimeActionState {
public:
    OrbTargetedActionState(std::shared_ptr<OrbTargetedAction> action,
                           const engine::Ref<engine::GameObject>& target);

    OrbFiniteTimeActionPtr TargetedAction;
    std::shared_ptr<OrbFiniteTimeActionState> ActionState;
    engine::Ref<engine::GameObject> ForcedTarget;

    void Stop() override { ActionState->Stop(); }
    void Update(float t) override { ActionState->Update(t); }
};

}  // namespace OrbKit::Actions
