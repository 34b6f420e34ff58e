#pragma once
// Ready-made juice effects built from actions: a jelly pop-in from nothing, a jelly wobble, a quick pop out,
// an endless breathing pulse, and a flight along a randomly bent bezier curve. Each function only builds the
// action (the pop-in also sets the scale to zero first); run it with OrbActionExtension.
//
//   auto pop = EffectUtil::CreateJellyPopAction(button, 0.1f, std::make_shared<OrbCallFunc>(onShown));
//   OrbActionExtension::RunAction(button, pop);                       // ends exactly at the old scale
//   OrbActionExtension::RunAction(coin, EffectUtil::CreateBesizeAction(coin->transform()->parent(), from, to,
//   0.6f,
//                                                                      BesizeControlConfig(20, 40, 0.3f,
//                                                                      0.6f)));
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "orbkit/actions/OrbFiniteTimeAction.h"

namespace OrbKit::Utils {

// How far the bezier path bends off the straight line: an angle drawn from [MinAngle, MaxAngle) degrees and
// a distance of a drawn fraction ([MinDistRatio, MaxDistRatio]) of the line's length.
struct BesizeControlConfig {
    BesizeControlConfig(int minAngle, int maxAngle, float minDistRatio, float maxDistRatio)
        : MinAngle(minAngle), MaxAngle(maxAngle), MinDistRatio(minDistRatio), MaxDistRatio(maxDistRatio) {}
    int MinAngle;
    int MaxAngle;
    float MinDistRatio;
    float MaxDistRatio;
};

class EffectUtil {
public:
    using ActionPtr = Actions::OrbFiniteTimeActionPtr;

    // Scale 0 now; then after delay: 1.1/1.05, 0.95/0.85, 1/1.05, 0.95/0.95, 1/1 of the old x/y scale (z 1),
    // in 0.6586 s; endCall last when given.
    static ActionPtr CreateJellyPopAction(const engine::Ref<engine::GameObject>& target, float delay,
                                          ActionPtr endCall = nullptr);
    // A wobble around the current scale, its steps timeScale times as long.
    static ActionPtr CreateJellyAction(const engine::Ref<engine::GameObject>& target, float delay,
                                       float timeScale, ActionPtr endCall = nullptr);
    static ActionPtr CreateJellyPopOutAction(const engine::Ref<engine::GameObject>& target, float delay);
    // Alternates between (scale1 x, scale2 y) and (scale2 x, scale1 y) of the current scale every duration,
    // forever.
    static ActionPtr CreateBreatheEffect(const engine::Ref<engine::GameObject>& target, float scale1,
                                         float scale2, float duration);
    // One control point (z 0) bent to the left or the right of the line, stored in both outputs.
    static void BesizeControlPos(engine::Vector3 startPos, engine::Vector3 endPos,
                                 const BesizeControlConfig& config, engine::Vector3& middlePos1,
                                 engine::Vector3& middlePos2, bool left);
    // A bezier flight to endPos bent by a control point drawn from config (left or right with equal chance),
    // its points in targetTF's local space.
    static ActionPtr CreateBesizeAction(engine::Transform* targetTF, engine::Vector3 startPos,
                                        engine::Vector3 endPos, float showTime,
                                        const BesizeControlConfig& config);
    static ActionPtr CreateBesizeAction(engine::Transform* targetTF, engine::Vector3 startPos,
                                        engine::Vector3 endPos, float showTime,
                                        const BesizeControlConfig& config,
                                        const BesizeControlConfig& config2);
};

}  // namespace OrbKit::Utils
