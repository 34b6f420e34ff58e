/*
 * Places the target from its starting position and two curves, using time summed in the state
 * instead of the progress passed to Update.
 */
#include "orbkit/actions/OrbCurveMoveTo.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

std::shared_ptr<OrbActionState> OrbCurveMoveTo::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbCurveMoveToState>(SharedAs<OrbCurveMoveTo>(), target);
}

OrbCurveMoveToState::OrbCurveMoveToState(std::shared_ptr<OrbCurveMoveTo> action,
                                         const engine::Ref<engine::GameObject>& target)
    : OrbFiniteTimeActionState(action, target),
      _duration(action->_duration),
      _xCurve(&action->_xCurve),
      _yCurve(&action->_yCurve),
      _reference(action->_refVec) {
    if (target) _fromPos = _tagetPos = target->transform()->localPosition();
}

void OrbCurveMoveToState::Update(float) {
    if (!Target) return;
    _currentTime += engine::Time::deltaTime();
    // Not clamped: with a duration of 1, a clock of 0.99 plus a 0.02 frame evaluates the curves at
    // 1.01.
    const float p = _currentTime / _duration;
    // Built from the start each time, so movement by others is overwritten, and z is held at its
    // starting value.
    Target->transform()->SetLocalPosition(engine::Vector3(_fromPos.x + _xCurve->Evaluate(p) * _reference.x,
                                                          _fromPos.y + _yCurve->Evaluate(p) * _reference.y,
                                                          _fromPos.z));
}

}  // namespace OrbKit::Actions
