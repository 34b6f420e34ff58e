/*
 * Animates the anchored position or the size delta of a RectTransform towards an absolute goal.
 * Each state looks up the rectangle once in its constructor and stores the starting value and the
 * distance to the goal. Updates then write start plus distance times t.
 */
#include "orbkit/actions/OrbUIRectActions.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

namespace {
// The cast gives null when the object's transform is not a RectTransform, so callers have one null
// case for that and for a missing target.
engine::Ref<engine::RectTransform> RectOf(const engine::Ref<engine::GameObject>& target) {
    return target
               ? engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(target->transform()))
               : engine::Ref<engine::RectTransform>();
}
}  // namespace

std::shared_ptr<OrbActionState> OrbUIAnchorPositionChangeTo::StartAction(
    const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbUIAnchorPositionChangeToState>(SharedAs<OrbUIAnchorPositionChangeTo>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbUIAnchorPositionChangeTo::Reverse() {
    engine::Log::Error("not support");
    // Callers differ on this null: OrbSpawn::Reverse treats it as a missing child, while
    // OrbSpeed::Reverse and OrbTargetedAction::Reverse throw.
    return nullptr;
}

OrbUIAnchorPositionChangeToState::OrbUIAnchorPositionChangeToState(
    std::shared_ptr<OrbUIAnchorPositionChangeTo> action, const engine::Ref<engine::GameObject>& target)
    : OrbFiniteTimeActionState(action, target), EndPosition(action->EndPosition) {
    trans = RectOf(target);
    if (!trans) return;
    StartPosition = trans->anchoredPosition();
    // From (100, 0) to (0, -200) the delta is (-100, -200), so t = 0.5 writes (50, -100).
    PositionDelta = EndPosition - StartPosition;
    PreviousPosition = StartPosition;
}

void OrbUIAnchorPositionChangeToState::Update(float t) {
    if (!Target || !trans) return;
    // Computed from the start and not from PreviousPosition, so a move made by other code during
    // the run is overwritten at the next update.
    const engine::Vector2 value = StartPosition + PositionDelta * t;
    PreviousPosition = value;
    trans->SetAnchoredPosition(value);
}

std::shared_ptr<OrbActionState> OrbUISizeChangeTo::StartAction(
    const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbUISizeChangeToState>(SharedAs<OrbUISizeChangeTo>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbUISizeChangeTo::Reverse() {
    engine::Log::Error("not support");
    return nullptr;
}

OrbUISizeChangeToState::OrbUISizeChangeToState(std::shared_ptr<OrbUISizeChangeTo> action,
                                               const engine::Ref<engine::GameObject>& target)
    : OrbFiniteTimeActionState(action, target), EndSize(action->Endsize) {
    trans = RectOf(target);
    // Leaves trans null, which Update checks before it writes.
    if (!trans) return;
    StartSize = trans->sizeDelta();
    SizeDelta = EndSize - StartSize;
    PreviousSize = StartSize;
}

void OrbUISizeChangeToState::Update(float t) {
    if (!Target || !trans) return;
    // As with the position, the current size is not read again; t = 1 lands on the goal, up to
    // float rounding.
    const engine::Vector2 value = StartSize + SizeDelta * t;
    PreviousSize = value;
    trans->SetSizeDelta(value);
}

}  // namespace OrbKit::Actions
