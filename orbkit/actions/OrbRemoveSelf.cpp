/*
 * Destroys the target from Update, not from the constructor, so starting the state alone leaves
 * the object alive.
 */
#include "orbkit/actions/OrbRemoveSelf.h"

#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

std::shared_ptr<OrbActionState> OrbRemoveSelf::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbRemoveSelfState>(SharedAs<OrbRemoveSelf>(), target);
}

void OrbRemoveSelfState::Update(float) {
    if (Target) engine::Object::Destroy(Target);
}

}  // namespace OrbKit::Actions
