// The speed, reversed-time and targeted actions: small wrappers that change how time or the target reaches
// one inner action.
#include "orbkit/actions/OrbActionErrors.h"
#include "orbkit/actions/OrbReverseTime.h"
#include "orbkit/actions/OrbSpeed.h"
#include "orbkit/actions/OrbStatePool.h"
#include "orbkit/actions/OrbTargetedAction.h"

namespace OrbKit::Actions {

OrbSpeed::OrbSpeed(OrbFiniteTimeActionPtr action, float speed)
    : Speed(speed), InnerAction(std::move(action)) {
    // Tests the member, because the parameter has already been moved from.
    if (!InnerAction) throw OrbArgumentError("OrbSpeed needs an action", "action");
}

std::shared_ptr<OrbActionState> OrbSpeed::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbSpeedState>(SharedAs<OrbSpeed>(), target);
}

// An inner action whose Reverse returns null, as the UI rectangle actions do, makes the OrbSpeed
// constructor throw here.
std::shared_ptr<OrbSpeed> OrbSpeed::Reverse() {
    return std::make_shared<OrbSpeed>(InnerAction->Reverse(), Speed);
}

// Speed is copied into the state, so changing the action later does not affect a run in progress;
// changing the state's own Speed takes effect at its next Step.
OrbSpeedState::OrbSpeedState(std::shared_ptr<OrbSpeed> action, const engine::Ref<engine::GameObject>& target)
    : OrbActionState(action, target),
      Speed(action->Speed),
      InnerActionState(action->InnerAction->StartFinite(target)) {
    SetHotChild(InnerActionState.get());
}

void OrbSpeedState::Stop() {
    InnerActionState->Stop();
    // Cleared only after the inner state has been stopped.
    Target = nullptr;
}

// The base is initialised before Other, so the duration is read while the parameter still holds
// the action. A null action gives duration 0 and a state whose updates do nothing.
OrbReverseTime::OrbReverseTime(OrbFiniteTimeActionPtr action)
    : OrbFiniteTimeAction(action ? action->Duration() : 0.0f), Other(std::move(action)) {}

std::shared_ptr<OrbActionState> OrbReverseTime::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbReverseTimeState>(SharedAs<OrbReverseTime>(), target);
}

OrbReverseTimeState::OrbReverseTimeState(std::shared_ptr<OrbReverseTime> action,
                                         const engine::Ref<engine::GameObject>& target)
    : OrbFiniteTimeActionState(action, target), Other(action->Other) {
    if (Other) OtherState = Other->StartFinite(target);
    SetHotChild(OtherState.get());
}

void OrbReverseTimeState::Stop() {
    if (OtherState) OtherState->Stop();
}

void OrbReverseTimeState::Update(float t) {
    // Mirrors the progress: 0.25 reaches the inner state as 0.75, so an inner action that starts
    // at t = 0 is played from its end back to its beginning.
    if (OtherState) OtherState->Update(1.0f - t);
}

OrbTargetedAction::OrbTargetedAction(engine::Ref<engine::GameObject> target, OrbFiniteTimeActionPtr action)
    : TargetedAction(std::move(action)), ForcedTarget(std::move(target)) {
    if (!TargetedAction) throw OrbArgumentError("OrbTargetedAction needs an action", "action");
    // Set here and not in the initialiser list, since the duration can be read only after the null
    // check.
    SetDuration(TargetedAction->Duration());
}

std::shared_ptr<OrbActionState> OrbTargetedAction::StartAction(
    const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbTargetedActionState>(SharedAs<OrbTargetedAction>(), target);
}

// Keeps the forced target and reverses just the inner action; a null reverse makes the constructor
// throw.
std::shared_ptr<OrbFiniteTimeAction> OrbTargetedAction::Reverse() {
    return std::make_shared<OrbTargetedAction>(ForcedTarget, TargetedAction->Reverse());
}

OrbTargetedActionState::OrbTargetedActionState(std::shared_ptr<OrbTargetedAction> action,
                                               const engine::Ref<engine::GameObject>& target)
    : OrbFiniteTimeActionState(action, target),
      TargetedAction(action->TargetedAction),
      ForcedTarget(action->ForcedTarget) {
    // Started in the body because ActionState is declared before ForcedTarget: in the initialiser
    // list it would run before that member is set. The base keeps the object the action was run
    // on, while the inner state gets the forced target.
    ActionState = TargetedAction->StartFinite(ForcedTarget);
    SetHotChild(ActionState.get());
}

}  // namespace OrbKit::Actions
