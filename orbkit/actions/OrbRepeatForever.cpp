/*
 * Repeats one action without end by holding a running state of it and swapping in a new one
 * whenever a cycle finishes. The action object keeps only the inner action, and the state starts
 * that action on the target at construction and again at each cycle end. All progress comes
 * through Step, which passes frame time straight to the inner state.
 */
#include "orbkit/actions/OrbRepeatForever.h"

#include "orbkit/actions/OrbActionErrors.h"
#include "orbkit/actions/OrbSequence.h"
#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

OrbRepeatForever::OrbRepeatForever(OrbFiniteTimeActionPtr action) : InnerAction(std::move(action)) {
    // The check reads the member because the parameter has already been moved from and is empty
    // here.
    if (!InnerAction) throw OrbArgumentError("OrbRepeatForever needs an action", "action");
}

OrbRepeatForever::OrbRepeatForever(const OrbFiniteTimeActions& actions)
    : InnerAction(std::make_shared<OrbSequence>(actions)) {}

std::shared_ptr<OrbRepeatForever> OrbRepeatForever::Create(const OrbFiniteTimeActions& actions) {
    return std::make_shared<OrbRepeatForever>(actions);
}

std::shared_ptr<OrbActionState> OrbRepeatForever::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbRepeatForeverState>(SharedAs<OrbRepeatForever>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbRepeatForever::Reverse() {
    return std::make_shared<OrbRepeatForever>(InnerAction->Reverse());
}

OrbRepeatForeverState::OrbRepeatForeverState(std::shared_ptr<OrbRepeatForever> action,
                                             const engine::Ref<engine::GameObject>& target)
    : OrbFiniteTimeActionState(action, target), InnerAction(action->InnerAction) {
    InnerActionState = InnerAction->StartFinite(target);
    SetHotChild(InnerActionState.get());
}

void OrbRepeatForeverState::Step(float dt) {
    InnerActionState->Step(dt);
    if (InnerActionState->IsDone()) {
        // Must be read before the state is replaced below. A 1.0 s cycle whose Elapsed reached
        // 1.05 hands 0.05 s to the next one.
        const float overshoot = InnerActionState->Elapsed - InnerActionState->Duration();
        // The finished cycle is not stopped: the next one simply takes over from its end.
        InnerActionState = InnerAction->StartFinite(Target);
        // The raw pointer set earlier belonged to the replaced state, so it has to be set again
        // for each cycle.
        SetHotChild(InnerActionState.get());
        InnerActionState->Step(0.0f);
        InnerActionState->Step(overshoot);
    }
}

}  // namespace OrbKit::Actions
