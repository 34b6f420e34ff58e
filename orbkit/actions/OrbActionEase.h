#pragma once
// An ease wraps one finite-time action and reshapes its time: it lasts as long as the inner action and, when
// updated with t, updates the inner state with f(t), unclamped (back and elastic curves drive the inner
// action below 0 and past 1). A plain OrbActionEase passes time through. The concrete eases are in
// OrbEaseActions.h, OrbEaseRateAction.h, OrbEaseElastic.h and OrbEaseCustom.h.
//
//   auto slide = std::make_shared<OrbEaseBackOut>(std::make_shared<OrbMoveTo>(0.4f, Vector3(0, 0, 0),
//   false));
#include "orbkit/actions/OrbFiniteTimeAction.h"

namespace OrbKit::Actions {

class OrbActionEase : public OrbFiniteTimeAction {
public:
    // Throws OrbArgumentError for a missing action.
    explicit OrbActionEase(OrbFiniteTimeActionPtr action);

    OrbFiniteTimeActionPtr InnerAction;

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbActionEaseState : public OrbFiniteTimeActionState {
public:
    OrbActionEaseState(std::shared_ptr<OrbActionEase> action, const engine::Ref<engine::GameObject>& target);

    std::shared_ptr<OrbFiniteTimeActionState> InnerActionState;

    void Stop() override;
    void Update(float t) override { InnerActionState->Update(t); }
    bool DescribeTween(OrbTween& tween) const override;

protected:
    // An ease whose update is curve(t) on the inner state: the inner state's tween under this state's timing.
    bool DescribeEased(OrbTween& tween, OrbTween::Curve curve) const;
};

}  // namespace OrbKit::Actions
