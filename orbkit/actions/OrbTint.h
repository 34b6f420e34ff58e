#pragma once
// Tints of the main colour ("_Color") of the material of the object's renderer: to a colour (OrbTintTo; no
// reverse, OrbNotImplementedError) or by per-channel deltas (OrbTintBy; reverse negates them). Both set the
// material's alpha to 1 on every update.
//
//   OrbActionExtension::RunAction(gem, std::make_shared<OrbTintTo>(0.4f, 1.0f, 0.2f, 0.2f));
#include "engine/math/Color.h"
#include "orbkit/actions/OrbFiniteTimeAction.h"

namespace OrbKit::Actions {

class OrbTintTo : public OrbFiniteTimeAction {
public:
    OrbTintTo(float duration, float red, float green, float blue)
        : OrbFiniteTimeAction(duration), ColorTo(red, green, blue, 1.0f) {}
    engine::Color ColorTo;
    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbTintToState : public OrbFiniteTimeActionState {
public:
    OrbTintToState(std::shared_ptr<OrbTintTo> action, const engine::Ref<engine::GameObject>& target);
    engine::Color ColorFrom;
    engine::Color ColorTo;
    void Update(float t) override;
};

class OrbTintBy : public OrbFiniteTimeAction {
public:
    OrbTintBy(float duration, float deltaRed, float deltaGreen, float deltaBlue)
        : OrbFiniteTimeAction(duration), DeltaB(deltaBlue), DeltaG(deltaGreen), DeltaR(deltaRed) {}
    float DeltaB, DeltaG, DeltaR;
    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbTintByState : public OrbFiniteTimeActionState {
public:
    OrbTintByState(std::shared_ptr<OrbTintBy> action, const engine::Ref<engine::GameObject>& target);
    float DeltaB, DeltaG, DeltaR;
    float FromB = 0, FromG = 0, FromR = 0;
    void Update(float t) override;
};

}  // namespace OrbKit::Actions
