/*
 * An action here holds just its duration and three end values, while everything captured from a
 * target lives in the state that StartAction makes, so starting an action leaves the action itself
 * unchanged. The by-factor classes derive from the absolute ones and inherit the per-update work,
 * differing in how the delta is worked out and in having a reverse.
 */
#pragma once
// Scales: to an absolute local scale (OrbScaleTo; no reverse, OrbNotImplementedError) or by factors of the
// start scale (OrbScaleBy; reverse by 1/factor).
//
//   auto grow = OrbScaleTo::Create(0.2f, 1.2f);
//   auto twice = std::make_shared<OrbScaleBy>(0.5f, 2.0f);
#include "engine/math/Vector3.h"
#include "orbkit/actions/OrbFiniteTimeAction.h"

namespace OrbKit::Actions {

class OrbScaleTo : public OrbFiniteTimeAction {
public:
    OrbScaleTo(float duration, float scale) : OrbScaleTo(duration, scale, scale, scale) {}
    OrbScaleTo(float duration, engine::Vector3 scale) : OrbScaleTo(duration, scale.x, scale.y, scale.z) {}
    OrbScaleTo(float duration, float x, float y, float z)
        : OrbFiniteTimeAction(duration), EndScaleX(x), EndScaleY(y), EndScaleZ(z) {}
    static std::shared_ptr<OrbScaleTo> Create(float duration, float scale) {
        return std::make_shared<OrbScaleTo>(duration, scale);
    }

    // Copied into the state when it is constructed, so a later change here reaches only states
    // started afterwards.
    float EndScaleX, EndScaleY, EndScaleZ;

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbScaleToState : public OrbFiniteTimeActionState {
public:
    OrbScaleToState(std::shared_ptr<OrbScaleTo> action, const engine::Ref<engine::GameObject>& target);

    // Start plus delta is the scale reached at t = 1.
    float DeltaX = 0, DeltaY = 0, DeltaZ = 0;
    // In OrbScaleByState these hold factors, so they are not the final scale there.
    float EndScaleX, EndScaleY, EndScaleZ;
    float StartScaleX = 0, StartScaleY = 0, StartScaleZ = 0;

    void Update(float t) override;
    bool DescribeTween(OrbTween& tween) const override;
};

// The three end-scale fields hold factors.
class OrbScaleBy : public OrbScaleTo {
public:
    OrbScaleBy(float duration, float factor) : OrbScaleTo(duration, factor) {}
    OrbScaleBy(float duration, float x, float y, float z) : OrbScaleTo(duration, x, y, z) {}

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

// Relies on the base constructor running first, because the factors are applied to the start scale
// it captures.
class OrbScaleByState : public OrbScaleToState {
public:
    OrbScaleByState(std::shared_ptr<OrbScaleBy> action, const engine::Ref<engine::GameObject>& target);
};

}  // namespace OrbKit::Actions
