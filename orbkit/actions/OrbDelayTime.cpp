/*
 * Creates the states and reverses of two actions, OrbDelayTime and OrbExtraAction, the second
 * having its members defined here as well.
 */
#include "orbkit/actions/OrbDelayTime.h"

#include "orbkit/actions/OrbExtraAction.h"
#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

std::shared_ptr<OrbActionState> OrbDelayTime::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbDelayTimeState>(SharedAs<OrbDelayTime>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbDelayTime::Reverse() {
    // A pause reads the same backwards, so a new one of equal length keeps the timing of whatever
    // is reversed around it.
    return std::make_shared<OrbDelayTime>(Duration());
}

std::shared_ptr<OrbActionState> OrbExtraAction::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbExtraActionState>(SharedAs<OrbExtraAction>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbExtraAction::Reverse() {
    return std::make_shared<OrbExtraAction>();
}

}  // namespace OrbKit::Actions
