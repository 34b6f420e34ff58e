/*
 * Starts, reverses and plays eases shaped by a rate. An action's StartAction creates the matching
 * state, whose Update bends normalized time and passes it to the inner action's state. Every
 * Reverse here reverses the inner action first, so an inner action that throws, such as OrbFadeTo,
 * makes the ease throw too.
 */
#include "orbkit/actions/OrbEaseRateAction.h"

#include <cmath>

#include "orbkit/actions/OrbEaseMath.h"
#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

namespace {
// The power in double precision, rounded to single.
inline float Power(float base, float exponent) {
    // A negative base with a fractional exponent gives NaN, so time passed in must not drop below
    // 0.
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}
}  // namespace

std::shared_ptr<OrbActionState> OrbEaseRateAction::StartAction(
    const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbEaseRateActionState>(SharedAs<OrbEaseRateAction>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbEaseRateAction::Reverse() {
    return std::make_shared<OrbEaseRateAction>(InnerAction->Reverse(), 1.0f / Rate);
}

void OrbEaseRateActionState::Update(float t) {
    InnerActionState->Update(OrbEaseMath::ExpoOut(t));
}

// Must be overridden in each subclass: the inherited version would create the base state, which
// plays the exponential-out curve instead.
std::shared_ptr<OrbActionState> OrbEaseIn::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbEaseInState>(SharedAs<OrbEaseIn>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbEaseIn::Reverse() {
    // Reversing twice brings the rate back, apart from rounding: 2 becomes 0.5, then 2 again.
    return std::make_shared<OrbEaseIn>(InnerAction->Reverse(), 1.0f / Rate);
}

void OrbEaseInState::Update(float t) {
    // With rate 2, t = 0.5 gives 0.25, a slow start; a rate below 1 starts fast instead.
    InnerActionState->Update(Power(t, Rate));
}

std::shared_ptr<OrbActionState> OrbEaseOut::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbEaseOutState>(SharedAs<OrbEaseOut>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbEaseOut::Reverse() {
    return std::make_shared<OrbEaseOut>(InnerAction->Reverse(), 1.0f / Rate);
}

void OrbEaseOutState::Update(float t) {
    InnerActionState->Update(Power(t, 1.0f / Rate));
}

std::shared_ptr<OrbActionState> OrbEaseInOut::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbEaseInOutState>(SharedAs<OrbEaseInOut>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbEaseInOut::Reverse() {
    // The curve is its own mirror, f(1 - t) = 1 - f(t), so the same rate retraces it: at rate 2,
    // 0.25 gives 0.125 and 0.75 gives 0.875.
    return std::make_shared<OrbEaseInOut>(InnerAction->Reverse(), Rate);
}

void OrbEaseInOutState::Update(float t) {
    // Each half covers a full 0 to 1 of the power curve at half height, and both give 0.5 at the
    // middle.
    const float u = t * 2.0f;
    if (u < 1.0f)
        InnerActionState->Update(0.5f * Power(u, Rate));
    else
        InnerActionState->Update(1.0f - 0.5f * Power(2.0f - u, Rate));
}

}  // namespace OrbKit::Actions
