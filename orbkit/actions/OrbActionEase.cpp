/*
 * Runs an inner action inside an ease: starting the ease also starts the inner state on the same
 * target, and stopping it stops both. Update calls reach the inner state through the ease state,
 * which holds it for the whole run.
 */
#include "orbkit/actions/OrbActionEase.h"

#include "orbkit/actions/OrbActionErrors.h"
#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

namespace {
// The test sits here because the base class needs the duration before the constructor body could
// check anything.
float DurationOf(const OrbFiniteTimeActionPtr& action) {
    if (!action) throw OrbArgumentError("an ease needs an action", "action");
    return action->Duration();
}
}  // namespace

// The base is initialised before the member, so the action is read before it is moved from.
OrbActionEase::OrbActionEase(OrbFiniteTimeActionPtr action)
    : OrbFiniteTimeAction(DurationOf(action)), InnerAction(std::move(action)) {}

std::shared_ptr<OrbActionState> OrbActionEase::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbActionEaseState>(SharedAs<OrbActionEase>(), target);
}

// Gives a plain ease, so a subclass must override this to keep its curve.
std::shared_ptr<OrbFiniteTimeAction> OrbActionEase::Reverse() {
    return std::make_shared<OrbActionEase>(InnerAction->Reverse());
}

OrbActionEaseState::OrbActionEaseState(std::shared_ptr<OrbActionEase> action,
                                       const engine::Ref<engine::GameObject>& target)
    : OrbFiniteTimeActionState(action, target), InnerActionState(action->InnerAction->StartFinite(target)) {
    SetHotChild(InnerActionState.get());
}

void OrbActionEaseState::Stop() {
    InnerActionState->Stop();
    Target = nullptr;
}

}  // namespace OrbKit::Actions
