/*
 * Assembles scale and bezier actions and returns them for the caller to run. The jelly pop, wobble
 * and breathing effects read the target's local scale once, while building, and express their
 * steps as multiples of it, so the sizes are fixed before anything runs. The curve effects draw
 * their control points with ControlPoint, pass them through Local and hand them to OrbBezierTo.
 * Those draws also happen at build time, so a new curve needs a new action.
 */
#include "orbkit/utils/EffectUtil.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "orbkit/actions/OrbBezierBy.h"
#include "orbkit/actions/OrbDelayTime.h"
#include "orbkit/actions/OrbEaseRateAction.h"
#include "orbkit/actions/OrbRandom.h"
#include "orbkit/actions/OrbRepeatForever.h"
#include "orbkit/actions/OrbScaleTo.h"
#include "orbkit/actions/OrbSequence.h"

namespace OrbKit::Utils {

using namespace OrbKit::Actions;

namespace {
using ActionPtr = EffectUtil::ActionPtr;
constexpr float kDegToRad = 0.017453292f;

// A scale change to (x, y, 1) over d seconds, eased with rate 1 (in effect linear).
ActionPtr StepTo(float d, float x, float y) {
    return std::make_shared<OrbEaseIn>(std::make_shared<OrbScaleTo>(d, x, y, 1.0f), 1.0f);
}

// Turns the start-to-end direction by the drawn angle and steps from startPos along it. From (0,
// 0) to (10, 0) with angle 30, ratio 0.5 and left set, the length is 5 and the point is about
// (4.33, 2.5); with left false it is (4.33, -2.5).
engine::Vector3 ControlPoint(engine::Vector3 startPos, engine::Vector3 endPos,
                             const BesizeControlConfig& config, bool left) {
    const int a = engine::Random::Range(config.MinAngle, config.MaxAngle);
    const int bend = left ? a : -a;
    const float dx = endPos.x - startPos.x;
    const float dy = endPos.y - startPos.y;
    // The cast drops the fraction, so the direction is in whole degrees: dx 1, dy 2 gives 63.43
    // and then 63.
    const int base =
        static_cast<int>(static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx))) *
                         180.0f / 3.1415927f);
    const float r = engine::Random::Range(config.MinDistRatio, config.MaxDistRatio);
    // The sign of the ratio is set aside here and applied to the offset below. Ratios beyond 1
    // count as 1, which keeps the point no farther from the start than the end is.
    const float length = std::clamp(std::fabs(r), 0.0f, 1.0f) * std::sqrt(dx * dx + dy * dy);
    const float theta = static_cast<float>(base + bend) * kDegToRad;
    float ox = length * static_cast<float>(std::cos(static_cast<double>(theta)));
    float oy = length * static_cast<float>(std::sin(static_cast<double>(theta)));
    // A negative ratio mirrors the point through the start.
    if (r < 0.0f) ox = -ox, oy = -oy;
    return engine::Vector3(startPos.x + ox, startPos.y + oy, 0.0f);
}

engine::Vector3 Local(engine::Transform* space, engine::Vector3 world) {
    engine::Vector3 p = space ? space->InverseTransformPoint(world) : world;
    // Cleared after the conversion, since a moved or rotated space can give a flat point a z of
    // its own. Without a space the world x and y pass through unchanged.
    p.z = 0.0f;
    return p;
}
}  // namespace

EffectUtil::ActionPtr EffectUtil::CreateJellyPopAction(const engine::Ref<engine::GameObject>& target,
                                                       float delay, ActionPtr endCall) {
    if (!target) return nullptr;
    // Must be read before the scale is zeroed, because the steps are computed from it. Build the
    // pop while the object has its resting scale: building it again before the first one has run
    // would read zero and end at zero.
    const engine::Vector3 s = target->transform()->localScale();
    target->transform()->SetLocalScale(engine::Vector3(0, 0, 0));
    OrbFiniteTimeActions steps{
        std::make_shared<OrbDelayTime>(delay),     StepTo(0.2f, 1.1f * s.x, 1.05f * s.y),
        StepTo(0.0833f, 0.95f * s.x, 0.85f * s.y), StepTo(0.0833f, s.x, 1.05f * s.y),
        StepTo(0.125f, 0.95f * s.x, 0.95f * s.y),  StepTo(0.167f, s.x, s.y)};
    if (endCall) steps.push_back(std::move(endCall));
    return std::make_shared<OrbSequence>(steps);
}

EffectUtil::ActionPtr EffectUtil::CreateJellyAction(const engine::Ref<engine::GameObject>& target,
                                                    float delay, float timeScale, ActionPtr endCall) {
    if (!target) return nullptr;
    const engine::Vector3 s = target->transform()->localScale();
    // Stretches the five scale steps but not the delay: with timeScale 2 the wobble lasts 1.3172 s
    // after an unchanged delay.
    const float k = timeScale;
    OrbFiniteTimeActions steps{
        std::make_shared<OrbDelayTime>(delay),         StepTo(0.2f * k, 1.03f * s.x, s.y),
        StepTo(0.0833f * k, 0.97f * s.x, 0.87f * s.y), StepTo(0.0833f * k, s.x, 1.03f * s.y),
        StepTo(0.125f * k, 0.97f * s.x, 0.97f * s.y),  StepTo(0.167f * k, s.x, s.y)};
    if (endCall) steps.push_back(std::move(endCall));
    return std::make_shared<OrbSequence>(steps);
}

// The target is not used, so a null one still yields an action, unlike in the other scale effects.
EffectUtil::ActionPtr EffectUtil::CreateJellyPopOutAction(const engine::Ref<engine::GameObject>&,
                                                          float delay) {
    return std::make_shared<OrbSequence>(
        std::make_shared<OrbDelayTime>(delay),
        std::make_shared<OrbScaleTo>(0.1f, engine::Vector3(0.1f, 0.0f, 0.0f)));
}

EffectUtil::ActionPtr EffectUtil::CreateBreatheEffect(const engine::Ref<engine::GameObject>& target,
                                                      float scale1, float scale2, float duration) {
    if (!target) return nullptr;
    const engine::Vector3 s = target->transform()->localScale();
    // With scale (1, 1), scale1 1.1 and scale2 0.9, this goes to (1.1, 0.9) and the next step to
    // (0.9, 1.1). One cycle takes twice the duration, and the original scale is not one of its
    // stops.
    auto out = std::make_shared<OrbEaseIn>(
        std::make_shared<OrbScaleTo>(duration, s.x * scale1, s.y * scale2, s.z), 1.0f);
    auto back = std::make_shared<OrbEaseIn>(
        std::make_shared<OrbScaleTo>(duration, s.x * scale2, s.y * scale1, s.z), 1.0f);
    return std::make_shared<OrbRepeatForever>(std::make_shared<OrbSequence>(out, back));
}

void EffectUtil::BesizeControlPos(engine::Vector3 startPos, engine::Vector3 endPos,
                                  const BesizeControlConfig& config, engine::Vector3& middlePos1,
                                  engine::Vector3& middlePos2, bool left) {
    middlePos1 = middlePos2 = ControlPoint(startPos, endPos, config, left);
}

EffectUtil::ActionPtr EffectUtil::CreateBesizeAction(engine::Transform* targetTF, engine::Vector3 startPos,
                                                     engine::Vector3 endPos, float showTime,
                                                     const BesizeControlConfig& config) {
    const bool left = OrbRandom::GetRandomInt(1, 2) > 1;
    engine::Vector3 p, unused;
    // One drawn point serves as both inner control points of the curve. startPos only shapes that
    // point; it is not passed to the action.
    BesizeControlPos(startPos, endPos, config, p, unused, left);
    const engine::Vector3 localP = Local(targetTF, p);
    return std::make_shared<OrbBezierTo>(showTime, OrbBezierConfig{localP, localP, Local(targetTF, endPos)});
}

EffectUtil::ActionPtr EffectUtil::CreateBesizeAction(engine::Transform* targetTF, engine::Vector3 startPos,
                                                     engine::Vector3 endPos, float showTime,
                                                     const BesizeControlConfig& config,
                                                     const BesizeControlConfig& config2) {
    // Drawn once for both points, so they bend to the same side unless a negative ratio or angle
    // turns one over; angle and ratio are drawn separately for each.
    const bool left = OrbRandom::GetRandomInt(1, 2) > 1;
    const engine::Vector3 p1 = ControlPoint(startPos, endPos, config, left);
    const engine::Vector3 p2 = ControlPoint(startPos, endPos, config2, left);
    return std::make_shared<OrbBezierTo>(
        showTime, OrbBezierConfig{Local(targetTF, p1), Local(targetTF, p2), Local(targetTF, endPos)});
}

}  // namespace OrbKit::Utils
