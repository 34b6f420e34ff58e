/*
 * Runs a finite-time action under an ease's clock. Starting the ease also starts the inner action
 * on the same target; after that only the outer state is stepped, and it drives the inner one
 * through Update.
 */
#include "orbkit/actions/OrbActionEase.h"

#include <typeinfo>

#include "orbkit/actions/OrbActionErrors.h"
#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

namespace {
// Called in the base initialiser, before the constructor moves the action into InnerAction.
float DurationOf(const OrbFiniteTimeActionPtr& action) {
    if (!action) throw OrbArgumentError("an ease needs an action", "action");
    return action->Duration();
}
}  // namespace

OrbActionEase::OrbActionEase(OrbFiniteTimeActionPtr action)
    : OrbFiniteTimeAction(DurationOf(action)), InnerAction(std::move(action)) {}

std::shared_ptr<OrbActionState> OrbActionEase::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbActionEaseState>(SharedAs<OrbActionEase>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbActionEase::Reverse() {
    return std::make_shared<OrbActionEase>(InnerAction->Reverse());
}

OrbActionEaseState::OrbActionEaseState(std::shared_ptr<OrbActionEase> action,
                                       const engine::Ref<engine::GameObject>& target)
    : OrbFiniteTimeActionState(action, target), InnerActionState(action->InnerAction->StartFinite(target)) {
    SetHotChild(InnerActionState.get());
}

bool OrbActionEaseState::DescribeEased(OrbTween& tween, OrbTween::Curve curve) const {
    // One curve over a plain tween (an ease inside an ease is stepped through the states).
    if (!InnerActionState || !InnerActionState->DescribeTween(tween) || tween.curve) return false;
    // The manager writes a tween to the outer state's target, so both must agree.
    if (!(InnerActionState->Target == Target)) return false;
    DescribeTiming(tween);
    tween.curve = curve;
    return true;
}

// The exact type check keeps a subclass with its own curve from being run as linear.
bool OrbActionEaseState::DescribeTween(OrbTween& tween) const {
    return typeid(*this) == typeid(OrbActionEaseState) && DescribeEased(tween, nullptr);
}

void OrbActionEaseState::Stop() {
    InnerActionState->Stop();
    // OriginalTarget stays set, because the manager looks the state up by it after Stop.
    Target = nullptr;
}

}  // namespace OrbKit::Actions
