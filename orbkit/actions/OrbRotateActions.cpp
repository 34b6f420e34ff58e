// The rotations: the time-driven OrbRotateBy and the clock-driven OrbRotateTo, OrbRotateToTest,
// OrbRotateRoundTo and OrbRotateMoveRoundTo.
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "orbkit/actions/OrbActionErrors.h"
#include "orbkit/actions/OrbRotateBy.h"
#include "orbkit/actions/OrbRotateTo.h"
#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

namespace {
// Callers give angles in degrees while the trigonometric helpers below work in radians, so values
// are converted on the way in and back out.
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
// The most the moving round rotation turns towards its facing in one update, in degrees.
constexpr float kMaxTurnPerUpdate = 0.3f;
// Fraction of the run over which the moving round rotation's radius shrinks.
constexpr float kShrinkPart = 0.85f;
// Multiplies the pace at which the radius grows again after kShrinkPart. The last 15 % of the run
// then regains about 0.15 * 1.5 = 0.225 of the radius lost: a shrink from 5 to 3 ends near 3.45.
constexpr float kWidenRate = 1.5f;

// Single-precision results of double-precision functions, as the engine's Mathf gives them.
inline float Cos(float a) {
    return static_cast<float>(std::cos(static_cast<double>(a)));
}
inline float Sin(float a) {
    return static_cast<float>(std::sin(static_cast<double>(a)));
}
inline float Atan2(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
}  // namespace

// ---- OrbRotateBy ----

std::shared_ptr<OrbActionState> OrbRotateBy::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbRotateByState>(SharedAs<OrbRotateBy>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbRotateBy::Reverse() {
    // Negated angles are applied to whatever rotation the object has when the reversed state
    // starts, so running it right after the forward turn leads back to the earlier pose.
    return std::make_shared<OrbRotateBy>(Duration(), -AngleX, -AngleY, -AngleZ);
}

OrbRotateByState::OrbRotateByState(std::shared_ptr<OrbRotateBy> action,
                                   const engine::Ref<engine::GameObject>& target)
    : OrbFiniteTimeActionState(action, target),
      AngleX(action->AngleX),
      AngleY(action->AngleY),
      AngleZ(action->AngleZ) {
    // Without a target the start angles keep their zero defaults, which are then unused because
    // Update returns early as well.
    if (!target) return;
    const engine::Vector3 e = target->transform()->localEulerAngles();
    StartAngleX = e.x;
    StartAngleY = e.y;
    StartAngleZ = e.z;
}

void OrbRotateByState::Update(float t) {
    if (!Target) return;
    // Each angle is worked out from the stored start rather than added to the current rotation, so
    // uneven, repeated or backward values of t cause no drift. A start of 30 with AngleZ 360 gives
    // 210 at t = 0.5.
    const float x = StartAngleX + AngleX * t;
    const float y = StartAngleY + AngleY * t;
    const float z = StartAngleZ + AngleZ * t;
    // A turn about z alone (the usual case in 2D) is the same quaternion as the full Euler composition, whose
    // x and y factors are then exactly the identity; it costs one sine and cosine instead of three.
    if (x == 0.0f && y == 0.0f)
        Target->transform()->SetLocalRotation(engine::Quaternion::AngleAxis(z, engine::Vector3(0, 0, 1)));
    else
        Target->transform()->SetLocalRotation(engine::Quaternion::Euler(x, y, z));
}

// ---- OrbRotateTo ----

std::shared_ptr<OrbActionState> OrbRotateTo::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbRotateToState>(SharedAs<OrbRotateTo>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbRotateTo::Reverse() {
    throw OrbNotImplementedError("OrbRotateTo has no reverse");
}

OrbRotateToState::OrbRotateToState(std::shared_ptr<OrbRotateTo> action,
                                   const engine::Ref<engine::GameObject>& target)
    : OrbFiniteTimeActionState(action, target), ToAngle(action->TargetAngle), InTime(action->OwnDuration) {
    // Taken once here and kept for the whole run, so each update interpolates from the same start
    // whatever the object's rotation has become since.
    if (target) FromAngle = target->transform()->localEulerAngles();
}

namespace {
// The two clock-driven rotations: turn from `from` to `to` by the clamped share of inTime gone, then let
// the clock run (whether or not there is anything to turn).
void TurnByClock(const engine::Ref<engine::GameObject>& target, engine::Vector3 from, engine::Vector3 to,
                 float& curTime, float inTime) {
    if (target) {
        // With from.z 0, to.z 90 and inTime 0.5, a clock of 0.25 gives p = 0.5 and an angle of 45.
        // Once the clock passes inTime, the clamping in Lerp holds the target angles.
        const float p = curTime / inTime;
        target->transform()->SetLocalRotation(engine::Quaternion::Euler(
            engine::Mathf::Lerp(from.x, to.x, p), engine::Mathf::Lerp(from.y, to.y, p),
            engine::Mathf::Lerp(from.z, to.z, p)));
    }
    // curTime is a reference to the calling state's field, so the clock persists between updates.
    // Advancing it after use makes the first update show the start angles exactly.
    curTime += engine::Time::deltaTime();
}
}  // namespace

void OrbRotateToState::Update(float) {
    TurnByClock(Target, FromAngle, ToAngle, curTime, InTime);
}

// ---- OrbRotateToTest ----

std::shared_ptr<OrbActionState> OrbRotateToTest::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbRotateToStateTest>(SharedAs<OrbRotateToTest>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbRotateToTest::Reverse() {
    throw OrbNotImplementedError("OrbRotateToTest has no reverse");
}

OrbRotateToStateTest::OrbRotateToStateTest(std::shared_ptr<OrbRotateToTest> action,
                                           const engine::Ref<engine::GameObject>& target)
    : OrbFiniteTimeActionState(action, target), ToAngle(action->TargetAngle), InTime(action->OwnDuration) {
    if (target) FromAngle = target->transform()->localEulerAngles();
}

void OrbRotateToStateTest::Update(float) {
    TurnByClock(Target, FromAngle, ToAngle, curTime, InTime);
}

// ---- OrbRotateRoundTo ----

std::shared_ptr<OrbActionState> OrbRotateRoundTo::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbRotateRoundToState>(SharedAs<OrbRotateRoundTo>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbRotateRoundTo::Reverse() {
    throw OrbNotImplementedError("OrbRotateRoundTo has no reverse");
}

// ToAngle receives the sweep and not an end angle: StartAngle 90 with AngleDuration 180 finishes
// at 270 degrees. The target's own position and rotation are not read, so the object jumps onto
// the circle at the first update.
OrbRotateRoundToState::OrbRotateRoundToState(std::shared_ptr<OrbRotateRoundTo> action,
                                             const engine::Ref<engine::GameObject>& target)
    : OrbFiniteTimeActionState(action, target),
      Center(action->Center),
      FromAngle(action->StartAngle),
      ToAngle(action->AngleDuration),
      Radius(action->Radius),
      InTime(action->OwnDuration) {}

void OrbRotateRoundToState::Update(float) {
    // This return also skips the clock at the end, so time stands still without a target, unlike
    // in TurnByClock.
    if (!Target) return;
    // The share of time is not clamped, so an update after InTime carries on along the circle.
    // With InTime 2, curTime 0.5, ToAngle 360 and FromAngle 90 the angle is 0.25 * 360 + 90 = 180
    // degrees; Radius 3 around (1, 1) then puts the object at (-2, 1).
    const float a = (curTime / InTime * ToAngle + FromAngle) * kDegToRad;
    const float x = Cos(a) * Radius + Center.x;
    const float y = Sin(a) * Radius + Center.y;
    engine::Transform* tf = Target->transform();
    // Local z is set to 0 on each update, whatever Center.z or the object's earlier depth was.
    tf->SetLocalPosition(engine::Vector3(x, y, 0.0f));
    // Taking the center away again leaves the outward direction, which Atan2 returns between -180
    // and 180 degrees. The rotation is set outright, with no limit on the turn per update.
    tf->SetLocalRotation(
        engine::Quaternion::Euler(0.0f, 0.0f, Atan2(y - Center.y, x - Center.x) * kRadToDeg));
    curTime += engine::Time::deltaTime();
}

// ---- OrbRotateMoveRoundTo ----

std::shared_ptr<OrbActionState> OrbRotateMoveRoundTo::StartAction(
    const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbRotateMoveRoundToState>(SharedAs<OrbRotateMoveRoundTo>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbRotateMoveRoundTo::Reverse() {
    throw OrbNotImplementedError("OrbRotateMoveRoundTo has no reverse");
}

// RadiusOri is this state's working radius, which Update changes step by step; the action's own
// field stays as it was, so the action can be started again. RadiusDis keeps the full distance to
// shrink, since the difference can't be recovered once RadiusOri has moved.
OrbRotateMoveRoundToState::OrbRotateMoveRoundToState(std::shared_ptr<OrbRotateMoveRoundTo> action,
                                                     const engine::Ref<engine::GameObject>& target)
    : OrbFiniteTimeActionState(action, target),
      Center(action->Center),
      FromAngle(action->StartAngle),
      ToAngle(action->AngleDuration),
      Radius(action->Radius),
      RadiusOri(action->RadiusOri),
      RadiusDis(action->RadiusOri - action->Radius),
      InTime(action->OwnDuration) {}

void OrbRotateMoveRoundToState::Update(float) {
    if (!Target) return;
    // Read once so that the radius and the clock advance by the same amount in this update.
    const float dt = engine::Time::deltaTime();
    const float p = curTime / InTime;
    // This frame's share of RadiusDis if it were spread evenly over the whole run. With RadiusDis
    // 2, InTime 1 and dt 0.1 it is 0.2; dividing by kShrinkPart raises it to about 0.235, so that
    // the full distance is covered in 85 % of the time, and the widening phase adds 0.3.
    const float step = RadiusDis * dt / InTime;
    if (p < kShrinkPart)
        RadiusOri -= step / kShrinkPart;
    else
        RadiusOri += step * kWidenRate;
    // Uses the clock as it stood before this update, while the radius has already been moved on,
    // so the first position is at StartAngle with a slightly changed radius.
    const float a = (curTime / InTime * ToAngle + FromAngle) * kDegToRad;
    const float x = Cos(a) * RadiusOri + Center.x;
    const float y = Sin(a) * RadiusOri + Center.y;
    engine::Transform* tf = Target->transform();
    tf->SetLocalPosition(engine::Vector3(x, y, 0.0f));
    const engine::Quaternion facing =
        engine::Quaternion::Euler(0.0f, 0.0f, Atan2(y - Center.y, x - Center.x) * kRadToDeg);
    // The limit counts per update and not per second, so the fastest turn depends on the update
    // rate: at 60 updates a second it is 18 degrees a second. When the direction changes faster
    // than that, the rotation lags behind it.
    tf->SetRotation(engine::Quaternion::RotateTowards(tf->localRotation(), facing, kMaxTurnPerUpdate));
    curTime += dt;
}

}  // namespace OrbKit::Actions
