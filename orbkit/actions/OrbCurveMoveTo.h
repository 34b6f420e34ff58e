#pragma once
// Moves along two keyframed curves on its own clock: each update adds the frame's delta time, and the local
// position is start + (xCurve(p) * reference.x, yCurve(p) * reference.y) with p = clock / duration. Being
// clock-driven, eases and speed actions do not change its pace. Reverse: none.
//
//   auto arc = std::make_shared<OrbCurveMoveTo>(1.0f, AnimationCurve::Linear(0, 0, 1, 1),
//                                               AnimationCurve::EaseInOut(0, 0, 1, 1), Vector3(5, 2, 0));
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "orbkit/actions/OrbFiniteTimeAction.h"

namespace OrbKit::Actions {

class OrbCurveMoveTo : public OrbFiniteTimeAction {
public:
    OrbCurveMoveTo(float duration, engine::AnimationCurve xCurve, engine::AnimationCurve yCurve,
                   engine::Vector3 refVec)
        : OrbFiniteTimeAction(duration),
          _duration(duration),
          _xCurve(std::move(xCurve)),
          _yCurve(std::move(yCurve)),
          _refVec(refVec) {}

    float _duration;
    engine::Vector3 _fromPos;
    engine::Vector3 _tagetPos;
    engine::AnimationCurve _xCurve;
    engine::AnimationCurve _yCurve;
    engine::Vector3 _refVec;

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override { return nullptr; }
};

class OrbCurveMoveToState : public OrbFiniteTimeActionState {
public:
    OrbCurveMoveToState(std::shared_ptr<OrbCurveMoveTo> action,
                        const engine::Ref<engine::GameObject>& target);

    float _duration;
    engine::Vector3 _fromPos;
    engine::Vector3 _tagetPos;
    // The action's curves (shared, not copied: a curve may hold many keys).
    const engine::AnimationCurve* _xCurve;
    const engine::AnimationCurve* _yCurve;
    engine::Vector3 PositionDelta;
    float _currentTime = 0.0f;
    engine::Vector3 _reference;

    void Update(float t) override;
};

}  // namespace OrbKit::Actions
