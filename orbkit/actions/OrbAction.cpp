/*
 * Turns reusable finite-time and instant actions into running states and drives their clock.
 * StartAction makes a state for one target; each Step advances its clock and hands the resulting
 * time to the virtual Update, where subclasses do their work.
 */
#include "orbkit/actions/OrbAction.h"

#include "engine/math/Mathf.h"
#include "orbkit/actions/OrbActionInstant.h"
#include "orbkit/actions/OrbActionState.h"
#include "orbkit/actions/OrbFiniteTimeAction.h"
#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

std::shared_ptr<OrbActionState> OrbAction::StartAction(const engine::Ref<engine::GameObject>&) {
    return nullptr;
}

// Only an exact 0 becomes Epsilon; a negative value is stored as given.
void OrbFiniteTimeAction::SetDuration(float value) {
    duration = value == 0.0f ? engine::Mathf::Epsilon : value;
}

std::shared_ptr<OrbActionState> OrbFiniteTimeAction::StartAction(
    const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbFiniteTimeActionState>(SharedAs<OrbFiniteTimeAction>(), target);
}

std::shared_ptr<OrbFiniteTimeActionState> OrbFiniteTimeAction::StartFinite(
    const engine::Ref<engine::GameObject>& target) {
    // Every finite-time action makes a finite-time state.
    return std::static_pointer_cast<OrbFiniteTimeActionState>(StartAction(target));
}

// The duration is copied here, so a later SetDuration on the action does not retime a run already
// started.
OrbFiniteTimeActionState::OrbFiniteTimeActionState(std::shared_ptr<OrbFiniteTimeAction> action,
                                                   const engine::Ref<engine::GameObject>& target)
    : OrbActionState(action, target), duration_(action->Duration()) {}

void OrbFiniteTimeActionState::Step(float dt) {
    // The stored duration: no state overrides the accessor, and this runs for every state every frame.
    Update(AdvanceClock(firstTick, Elapsed, duration_, dt));
}

std::shared_ptr<OrbActionState> OrbActionInstant::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbActionInstantState>(SharedAs<OrbActionInstant>(), target);
}

// A subclass that does not override this reverses to an action without effect.
std::shared_ptr<OrbFiniteTimeAction> OrbActionInstant::Reverse() {
    return std::make_shared<OrbActionInstant>();
}

}  // namespace OrbKit::Actions
