#pragma once
// Clock-driven rotations. Each keeps its own clock (advanced by the frame's delta time after each update)
// and ignores the normalized time, so eases, speed actions and reversed time do not change them; each is
// done when its base elapsed time reaches its duration. None of them reverses (OrbNotImplementedError).
//
// - OrbRotateTo / OrbRotateToTest: from the start local Euler angles to TargetAngle, per angle (from 350 to
//   10 degrees it turns back through 180).
// - OrbRotateRoundTo: along a circle of Radius around Center, starting at StartAngle and sweeping
//   AngleDuration degrees, facing away from the center.
// - OrbRotateMoveRoundTo: the same with a radius that shrinks from RadiusOri to Radius over 85 % of the time
//   and widens again after, turning towards its facing by at most 0.3 degrees per update.
//
//   OrbActionExtension::RunAction(needle, std::make_shared<OrbRotateTo>(0.5f, Vector3(0, 0, 90)));
//
// Their own duration field is OwnDuration (the base duration, Duration(), decides when they are done).
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "orbkit/actions/OrbFiniteTimeAction.h"

namespace OrbKit::Actions {

class OrbRotateTo : public OrbFiniteTimeAction {
public:
    OrbRotateTo(float duration, engine::Vector3 eulerAngles)
        : OrbFiniteTimeAction(duration), OwnDuration(duration), TargetAngle(eulerAngles) {}
    OrbRotateTo(float duration, engine::Quaternion rotation)
        : OrbRotateTo(duration, rotation.eulerAngles()) {}

    float OwnDuration;
    engine::Vector3 TargetAngle;

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbRotateToState : public OrbFiniteTimeActionState {
public:
    OrbRotateToState(std::shared_ptr<OrbRotateTo> action, const engine::Ref<engine::GameObject>& target);

    engine::Vector3 FromAngle;
    engine::Vector3 ToAngle;
    float InTime;
    float curTime = 0.0f;

    void Update(float t) override;
};

class OrbRotateToTest : public OrbFiniteTimeAction {
public:
    OrbRotateToTest(float duration, engine::Vector3 eulerAngles)
        : OrbFiniteTimeAction(duration), OwnDuration(duration), TargetAngle(eulerAngles) {}

    float OwnDuration;
    engine::Vector3 TargetAngle;

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbRotateToStateTest : public OrbFiniteTimeActionState {
public:
    OrbRotateToStateTest(std::shared_ptr<OrbRotateToTest> action,
                         const engine::Ref<engine::GameObject>& target);

    engine::Vector3 FromAngle;
    engine::Vector3 ToAngle;
    float InTime;
    float curTime = 0.0f;

    void Update(float t) override;
};

class OrbRotateRoundTo : public OrbFiniteTimeAction {
public:
    OrbRotateRoundTo(float duration, float radius, engine::Vector3 center, float startAngle,
                     float angleDuration)
        : OrbFiniteTimeAction(duration),
          OwnDuration(duration),
          Radius(radius),
          StartAngle(startAngle),
          AngleDuration(angleDuration),
          Center(center) {}

    float OwnDuration;
    float Radius;
    float StartAngle;
    float AngleDuration;
    engine::Vector3 Center;

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbRotateRoundToState : public OrbFiniteTimeActionState {
public:
    OrbRotateRoundToState(std::shared_ptr<OrbRotateRoundTo> action,
                          const engine::Ref<engine::GameObject>& target);

    engine::Vector3 Center;
    float FromAngle;
    float ToAngle;
    float Radius;
    float InTime;
    float curTime = 0.0f;

    void Update(float t) override;
};

class OrbRotateMoveRoundTo : public OrbFiniteTimeAction {
public:
    OrbRotateMoveRoundTo(float duration, float radius, float radiusOri, engine::Vector3 center,
                         float startAngle, float angleDuration)
        : OrbFiniteTimeAction(duration),
          OwnDuration(duration),
          Radius(radius),
          RadiusOri(radiusOri),
          StartAngle(startAngle),
          AngleDuration(angleDuration),
          Center(center) {}

    float OwnDuration;
    float Radius;
    float RadiusOri;
    float StartAngle;
    float AngleDuration;
    engine::Vector3 Center;

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbRotateMoveRoundToState : public OrbFiniteTimeActionState {
public:
    OrbRotateMoveRoundToState(std::shared_ptr<OrbRotateMoveRoundTo> action,
                              const engine::Ref<engine::GameObject>& target);

    engine::Vector3 Center;
    float FromAngle;
    float ToAngle;
    float Radius;
    float RadiusOri;
    float RadiusDis;
    float InTime;
    float curTime = 0.0f;

    void Update(float t) override;
};

}  // namespace OrbKit::Actions
