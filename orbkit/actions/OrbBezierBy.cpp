/*
 * Evaluates the curve as an offset from a start point and writes start plus offset to the target's
 * local position. The state copies the action's config when it is built, so the relative and the
 * absolute form share one Update: the absolute form only converts its copy to offsets first.
 */
#include "orbkit/actions/OrbBezierBy.h"

#include "engine/core/Transform.h"
#include "orbkit/actions/OrbSplineMath.h"
#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

std::shared_ptr<OrbActionState> OrbBezierBy::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbBezierByState>(SharedAs<OrbBezierBy>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbBezierBy::Reverse() {
    OrbBezierConfig r;
    // Seen from the end, the old second control comes first: controls (0, 3, 0) and (4, 3, 0) with
    // end (4, 0, 0) turn into (0, 3, 0), (-4, 3, 0) and (-4, 0, 0).
    r.ControlPoint1 = BezierConfig.ControlPoint2 - BezierConfig.EndPosition;
    r.ControlPoint2 = BezierConfig.ControlPoint1 - BezierConfig.EndPosition;
    r.EndPosition = -BezierConfig.EndPosition;
    return std::make_shared<OrbBezierBy>(Duration(), r);
}

OrbBezierByState::OrbBezierByState(std::shared_ptr<OrbBezierBy> action,
                                   const engine::Ref<engine::GameObject>& target)
    : OrbFiniteTimeActionState(action, target), BezierConfig(action->BezierConfig) {
    if (target) StartPosition = target->transform()->localPosition();
    PreviousPosition = StartPosition;
}

void OrbBezierByState::Update(float t) {
    if (!Target) return;
    const auto& c = BezierConfig;
    const engine::Vector3 offset(
        OrbSplineMath::CubicBezier(0.0f, c.ControlPoint1.x, c.ControlPoint2.x, c.EndPosition.x, t),
        OrbSplineMath::CubicBezier(0.0f, c.ControlPoint1.y, c.ControlPoint2.y, c.EndPosition.y, t),
        OrbSplineMath::CubicBezier(0.0f, c.ControlPoint1.z, c.ControlPoint2.z, c.EndPosition.z, t));
    engine::Transform* tf = Target->transform();
    // Whatever moved the object since the last write shifts the start too: if x was left at 2 and
    // is now 2.5, the start moves by 0.5. This must come before the write, and PreviousPosition
    // must take the written value, or the curve's own motion would count as foreign.
    StartPosition = StartPosition + (tf->localPosition() - PreviousPosition);
    const engine::Vector3 next = StartPosition + offset;
    tf->SetLocalPosition(next);
    PreviousPosition = next;
}

std::shared_ptr<OrbActionState> OrbBezierTo::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbBezierToState>(SharedAs<OrbBezierTo>(), target);
}

OrbBezierToState::OrbBezierToState(std::shared_ptr<OrbBezierTo> action,
                                   const engine::Ref<engine::GameObject>& target)
    : OrbBezierByState(action, target) {
    // Needs the StartPosition the base constructor has just read: from (1, 0, 0), an end of (5, 0,
    // 0) becomes (4, 0, 0). Only the state's copy changes, so the action can run again from
    // elsewhere.
    BezierConfig.ControlPoint1 = BezierConfig.ControlPoint1 - StartPosition;
    BezierConfig.ControlPoint2 = BezierConfig.ControlPoint2 - StartPosition;
    BezierConfig.EndPosition = BezierConfig.EndPosition - StartPosition;
}

}  // namespace OrbKit::Actions
