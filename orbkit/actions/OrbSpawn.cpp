/*
 * Runs two finite-time actions side by side on one target. InitOrbSpawn pads the shorter child
 * until both durations agree, so OrbSpawnState can pass the same progress value to both children
 * without rescaling it. A list is folded into left-nested pairs, each of them a spawn of its own.
 * Child one comes first when states are started, updated and stopped, so where both write the same
 * property in an update, child two's value is written last.
 */
#include "orbkit/actions/OrbSpawn.h"

#include "orbkit/actions/OrbActionErrors.h"
#include "orbkit/actions/OrbDelayTime.h"
#include "orbkit/actions/OrbExtraAction.h"
#include "orbkit/actions/OrbSequence.h"
#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

OrbSpawn::OrbSpawn(OrbFiniteTimeActionPtr action1, OrbFiniteTimeActionPtr action2) {
    if (action1 && action2) {
        InitOrbSpawn(std::move(action1), std::move(action2));
    } else {
        // A missing child (the reverse of a plain elastic ease) is skipped by the state.
        ActionOne = std::move(action1);
        ActionTwo = std::move(action2);
    }
}

OrbSpawn::OrbSpawn(const OrbFiniteTimeActions& actions) {
    if (actions.empty()) throw OrbArgumentError("OrbSpawn needs at least one action", "actions");
    OrbFiniteTimeActionPtr one, two;
    const size_t n = actions.size();
    if (n == 1) {
        one = actions[0];
        // A lone action still needs a partner, because InitOrbSpawn rejects a missing child.
        two = std::make_shared<OrbExtraAction>();
    } else {
        one = actions[0];
        // The last action is left out of the fold. With a, b, c, d the loop builds ((a, b), c),
        // and d becomes the second child.
        for (size_t k = 1; k + 1 < n; ++k) one = std::make_shared<OrbSpawn>(one, actions[k]);
        two = actions[n - 1];
    }
    if (one && two) InitOrbSpawn(std::move(one), std::move(two));
}

std::shared_ptr<OrbSpawn> OrbSpawn::Create(const OrbFiniteTimeActions& actions) {
    return std::make_shared<OrbSpawn>(actions);
}

void OrbSpawn::InitOrbSpawn(OrbFiniteTimeActionPtr action1, OrbFiniteTimeActionPtr action2) {
    if (!action1 || !action2)
        throw OrbArgumentError("OrbSpawn needs both of its actions", action1 ? "action2" : "action1");
    // Both durations are read before the pointers are moved away below.
    const float d1 = action1->Duration();
    const float d2 = action2->Duration();
    SetDuration(d1 > d2 ? d1 : d2);
    ActionOne = std::move(action1);
    ActionTwo = std::move(action2);
    // Durations of 0.5 and 0.2 give a spawn of 0.5 whose second child is a sequence of the 0.2
    // action and a 0.3 delay. Equal durations need no wrapper.
    if (d1 > d2)
        ActionTwo = std::make_shared<OrbSequence>(ActionTwo, std::make_shared<OrbDelayTime>(d1 - d2));
    else if (d1 < d2)
        ActionOne = std::make_shared<OrbSequence>(ActionOne, std::make_shared<OrbDelayTime>(d2 - d1));
}

std::shared_ptr<OrbActionState> OrbSpawn::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbSpawnState>(SharedAs<OrbSpawn>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbSpawn::Reverse() {
    // A missing child is passed on as null, which the two-action constructor accepts.
    return std::make_shared<OrbSpawn>(ActionOne ? ActionOne->Reverse() : nullptr,
                                      ActionTwo ? ActionTwo->Reverse() : nullptr);
}

OrbSpawnState::OrbSpawnState(std::shared_ptr<OrbSpawn> action, const engine::Ref<engine::GameObject>& target)
    : OrbFiniteTimeActionState(action, target), ActionOne(action->ActionOne), ActionTwo(action->ActionTwo) {
    if (ActionOne) ActionStateOne = ActionOne->StartFinite(target);
    if (ActionTwo) ActionStateTwo = ActionTwo->StartFinite(target);
    SetHotChild(ActionStateOne.get());
}

void OrbSpawnState::Stop() {
    if (ActionStateOne) ActionStateOne->Stop();
    if (ActionStateTwo) ActionStateTwo->Stop();
    Target = nullptr;
}

void OrbSpawnState::Update(float t) {
    if (ActionStateOne) ActionStateOne->Update(t);
    if (ActionStateTwo) ActionStateTwo->Update(t);
}

}  // namespace OrbKit::Actions
