#pragma once
// Moves along a cubic bezier curve: by offsets from the start (OrbBezierBy) or through absolute local points
// (OrbBezierTo). Relative: movement applied by others meanwhile is kept.
//
//   OrbBezierConfig c{{0, 3, 0}, {4, 3, 0}, {4, 0, 0}};          // control 1, control 2, end
//   OrbActionExtension::RunAction(coin, std::make_shared<OrbBezierBy>(0.8f, c));
#include "engine/math/Vector3.h"
#include "orbkit/actions/OrbFiniteTimeAction.h"

namespace OrbKit::Actions {

struct OrbBezierConfig {
    engine::Vector3 ControlPoint1;
    engine::Vector3 ControlPoint2;
    engine::Vector3 EndPosition;
};

class OrbBezierBy : public OrbFiniteTimeAction {
public:
    OrbBezierBy(float duration, OrbBezierConfig config)
        : OrbFiniteTimeAction(duration), BezierConfig(config) {}

    OrbBezierConfig BezierConfig;

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    // Control points swapped and taken relative to the end, end negated. OrbBezierTo inherits it and applies
    // it to its absolute points as if they were relative.
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbBezierByState : public OrbFiniteTimeActionState {
public:
    OrbBezierByState(std::shared_ptr<OrbBezierBy> action, const engine::Ref<engine::GameObject>& target);

    OrbBezierConfig BezierConfig;
    engine::Vector3 StartPosition;
    engine::Vector3 PreviousPosition;

    void Update(float t) override;
};

class OrbBezierTo : public OrbBezierBy {
public:
    OrbBezierTo(float duration, OrbBezierConfig config) : OrbBezierBy(duration, config) {}
    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
};

class OrbBezierToState : public OrbBezierByState {
public:
    OrbBezierToState(std::shared_ptr<OrbBezierTo> action, const engine::Ref<engine::GameObject>& target);
};

}  // namespace OrbKit::Actions
