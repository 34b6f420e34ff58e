#pragma once
// Plays an action again and again; only removal ends it. When a cycle ends, the time it overshot is carried
// into the next cycle's fresh state (which first gets Update(0)).
//
//   auto spin = std::make_shared<OrbRepeatForever>(std::make_shared<OrbRotateBy>(1.0f, 0, 0, 360));
#include "orbkit/actions/OrbFiniteTimeAction.h"

namespace OrbKit::Actions {

class OrbRepeatForever : public OrbFiniteTimeAction {
public:
    // Throws OrbArgumentError for a missing action or an empty array.
    explicit OrbRepeatForever(OrbFiniteTimeActionPtr action);
    // The inner action is a sequence of the array.
    explicit OrbRepeatForever(const OrbFiniteTimeActions& actions);
    static std::shared_ptr<OrbRepeatForever> Create(const OrbFiniteTimeActions& actions);

    OrbFiniteTimeActionPtr InnerAction;

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbRepeatForeverState : public OrbFiniteTimeActionState {
public:
    OrbRepeatForeverState(std::shared_ptr<OrbRepeatForever> action,
                          const engine::Ref<engine::GameObject>& target);

    OrbFiniteTimeActionPtr InnerAction;
    std::shared_ptr<OrbFiniteTimeActionState> InnerActionState;

    bool IsDone() const override { return false; }
    void Step(float dt) override;
    void Update(float /*time*/) override {}
};

}  // namespace OrbKit::Actions
