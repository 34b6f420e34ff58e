/*
 * Runs the position moves: StartAction pairs an action with a new state, whose constructor reads
 * the target's current position, and each Update turns a normalized time into a position written
 * to the transform. The relative state re-bases its start on every update so that it adds to other
 * movement. The absolute states derive from it but replace the start and delta it set with values
 * of their own and write start plus delta times t. With no target, updates do nothing.
 */
#include "orbkit/actions/OrbMoveBy.h"

#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

std::shared_ptr<OrbActionState> OrbMoveBy::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbMoveByState>(SharedAs<OrbMoveBy>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbMoveBy::Reverse() {
    return std::make_shared<OrbMoveBy>(Duration(), -PositionDelta);
}

OrbMoveByState::OrbMoveByState(std::shared_ptr<OrbMoveBy> action,
                               const engine::Ref<engine::GameObject>& target)
    : OrbFiniteTimeActionState(action, target), PositionDelta(action->PositionDelta) {
    if (target) StartPosition = target->transform()->localPosition();
    // Equal to the start, so the first update carries over only what moved the object after this
    // state was made.
    PreviousPosition = StartPosition;
}

void OrbMoveByState::Update(float t) {
    if (!Target) return;
    engine::Transform* tf = Target->transform();
    // Whatever moved the object since our last write stays, and this move is added on top.
    const engine::Vector3 current = tf->localPosition();
    // With start 0, delta 10 and t 0.5 the last write was 5; if other code then moves the object
    // to 7, the start becomes 2 and an update at t 0.6 writes 8.
    StartPosition = StartPosition + (current - PreviousPosition);
    const engine::Vector3 next = StartPosition + PositionDelta * t;
    tf->SetLocalPosition(next);
    PreviousPosition = next;
}

std::shared_ptr<OrbActionState> OrbMoveTo::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbMoveToState>(SharedAs<OrbMoveTo>(), target);
}

OrbMoveToState::OrbMoveToState(std::shared_ptr<OrbMoveTo> action,
                               const engine::Ref<engine::GameObject>& target)
    : OrbMoveByState(action, target) {
    EndPosition = action->EndPosition;
    if (!target) return;
    IsWorld = action->_isWorld;
    StartPosition = IsWorld ? target->transform()->position() : target->transform()->localPosition();
    // The base constructor copied the action's PositionDelta, which for an absolute move holds the
    // end position. It must become the distance from the start: from 2 to 10 it is 8, so t 0.5
    // gives 6.
    PositionDelta = EndPosition - StartPosition;
}

void OrbMoveToState::Update(float t) {
    if (!Target) return;
    const engine::Vector3 p = StartPosition + PositionDelta * t;
    if (IsWorld)
        Target->transform()->SetPosition(p);
    else
        Target->transform()->SetLocalPosition(p);
}

// Describes this move as plain data with the same start and delta that Update uses. The exact type
// check turns down derived classes, whose own Update the description could not reflect.
bool OrbMoveToState::DescribeTween(OrbTween& tween) const {
    if (typeid(*this) != typeid(OrbMoveToState)) return false;
    DescribeTiming(tween);
    tween.curve = nullptr;
    tween.start = StartPosition;
    tween.delta = PositionDelta;
    tween.channel = IsWorld ? OrbTween::Channel::Position : OrbTween::Channel::LocalPosition;
    return true;
}

std::shared_ptr<OrbActionState> OrbMoveToLocal::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbMoveToLocalState>(SharedAs<OrbMoveToLocal>(), target);
}

OrbMoveToLocalState::OrbMoveToLocalState(std::shared_ptr<OrbMoveToLocal> action,
                                         const engine::Ref<engine::GameObject>& target)
    : OrbMoveByState(action, target) {
    EndPosition = action->EndPosition;
    if (!target) return;
    StartPosition = target->transform()->localPosition();
    PositionDelta = EndPosition - StartPosition;
}

void OrbMoveToLocalState::Update(float t) {
    if (!Target) return;
    // Clamped: back and elastic eases do not carry this move past its ends.
    if (t < 0.0f) t = 0.0f;
    if (t > 1.0f) t = 1.0f;
    Target->transform()->SetLocalPosition(StartPosition + (EndPosition - StartPosition) * t);
}

std::shared_ptr<OrbMoveToWorld> OrbMoveToWorld::Create(float duration,
                                                       const engine::Ref<engine::Component>& component) {
    // The position is read here, once, so the move does not follow the component if it moves
    // later.
    if (!component || !component->gameObject()) return nullptr;
    return std::make_shared<OrbMoveToWorld>(duration, component->transform()->position());
}

std::shared_ptr<OrbActionState> OrbMoveToWorld::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbMoveToWorldState>(SharedAs<OrbMoveToWorld>(), target);
}

OrbMoveToWorldState::OrbMoveToWorldState(std::shared_ptr<OrbMoveToWorld> action,
                                         const engine::Ref<engine::GameObject>& target)
    : OrbMoveByState(action, target), endPos(action->EndPosition) {
    EndPosition = action->EndPosition;
    if (!target) return;
    StartPosition = target->transform()->position();
    PositionDelta = EndPosition - StartPosition;
}

void OrbMoveToWorldState::Update(float t) {
    if (!Target) return;
    // Not clamped: an eased t of 1.1 goes a tenth of the distance past the end.
    Target->transform()->SetPosition(StartPosition + PositionDelta * t);
}

void OrbMoveToWorldState::Stop() {
    // Must come before Target is cleared; it applies however far the move got.
    if (Target) Target->transform()->SetPosition(endPos);
    Target = nullptr;
}

}  // namespace OrbKit::Actions
