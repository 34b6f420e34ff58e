#pragma once
// Rate eases: t^r (OrbEaseIn), t^(1/r) (OrbEaseOut) and the symmetric in-out of t^r (OrbEaseInOut). The plain
// OrbEaseRateAction itself applies the exponential-out curve and does not use its rate. Pass a positive
// rate: 0 makes OrbEaseOut divide by zero.
//
//   auto breathe = std::make_shared<OrbEaseInOut>(std::make_shared<OrbScaleTo>(0.5f, 1.1f), 2.0f);
#include "orbkit/actions/OrbActionEase.h"

namespace OrbKit::Actions {

class OrbEaseRateAction : public OrbActionEase {
public:
    OrbEaseRateAction(OrbFiniteTimeActionPtr action, float rate)
        : OrbActionEase(std::move(action)), Rate(rate) {}

    float Rate;

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    // Rate 1 / r.
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbEaseRateActionState : public OrbActionEaseState {
public:
    OrbEaseRateActionState(std::shared_ptr<OrbEaseRateAction> action,
                           const engine::Ref<engine::GameObject>& target)
        : OrbActionEaseState(action, target), Rate(action->Rate) {}

    float Rate;

    void Update(float t) override;
};

class OrbEaseIn : public OrbEaseRateAction {
public:
    OrbEaseIn(OrbFiniteTimeActionPtr action, float rate) : OrbEaseRateAction(std::move(action), rate) {}
    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    // OrbEaseIn with rate 1 / r.
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbEaseInState : public OrbEaseRateActionState {
public:
    OrbEaseInState(std::shared_ptr<OrbEaseIn> action, const engine::Ref<engine::GameObject>& target)
        : OrbEaseRateActionState(std::move(action), target) {}
    void Update(float t) override;
};

class OrbEaseOut : public OrbEaseRateAction {
public:
    OrbEaseOut(OrbFiniteTimeActionPtr action, float rate) : OrbEaseRateAction(std::move(action), rate) {}
    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    // OrbEaseOut with rate 1 / r.
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbEaseOutState : public OrbEaseRateActionState {
public:
    OrbEaseOutState(std::shared_ptr<OrbEaseOut> action, const engine::Ref<engine::GameObject>& target)
        : OrbEaseRateActionState(std::move(action), target) {}
    void Update(float t) override;
};

class OrbEaseInOut : public OrbEaseRateAction {
public:
    OrbEaseInOut(OrbFiniteTimeActionPtr action, float rate) : OrbEaseRateAction(std::move(action), rate) {}
    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    // Keeps the rate.
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbEaseInOutState : public OrbEaseRateActionState {
public:
    OrbEaseInOutState(std::shared_ptr<OrbEaseInOut> action, const engine::Ref<engine::GameObject>& target)
        : OrbEaseRateActionState(std::move(action), target) {}
    void Update(float t) override;
};

}  // namespace OrbKit::Actions
