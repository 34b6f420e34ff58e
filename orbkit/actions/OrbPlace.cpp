/*
 * Sets a position once, in the state's constructor, so the object has moved as soon as StartAction
 * returns. No Update is needed, and without a target nothing is placed.
 */
#include "orbkit/actions/OrbPlace.h"

#include "engine/core/Transform.h"
#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

std::shared_ptr<OrbActionState> OrbPlace::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbPlaceState>(SharedAs<OrbPlace>(), target);
}

OrbPlaceState::OrbPlaceState(std::shared_ptr<OrbPlace> action, const engine::Ref<engine::GameObject>& target)
    : OrbActionInstantState(action, target) {
    if (!target) return;
    // The flag selects the space in which Position is read.
    if (action->_isWorld)
        target->transform()->SetPosition(action->Position);
    else
        target->transform()->SetLocalPosition(action->Position);
}

}  // namespace OrbKit::Actions
