/*
 * Hands the target to the object pool from the state's update, with the delay copied from the
 * action.
 */
#include "orbkit/actions/OrbDestroy.h"

#include "orbkit/actions/OrbStatePool.h"
#include "pools/ObjectPool.h"

namespace OrbKit::Actions {

std::shared_ptr<OrbActionState> OrbDestroy::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbDestroyState>(SharedAs<OrbDestroy>(), target);
}

void OrbDestroyState::Update(float) {
    // A target that is already gone is skipped.
    if (Target) ObjectPool::PoolDestroy(Target, _delayTime, "");
}

}  // namespace OrbKit::Actions
