/*
 * Starts the ease as a state bound to a target, and builds the reverse without itself calling
 * Reverse on the inner action.
 */
#include "orbkit/actions/OrbEaseCustom.h"

#include "orbkit/actions/OrbReverseTime.h"
#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

std::shared_ptr<OrbActionState> OrbEaseCustom::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbEaseCustomState>(SharedAs<OrbEaseCustom>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbEaseCustom::Reverse() {
    return std::make_shared<OrbReverseTime>(SharedAs<OrbEaseCustom>());
}

}  // namespace OrbKit::Actions
