#pragma once
// An action that does its work in a single step: its state calls Update(1) on its first step and is done at
// once. Subclasses act either when their state is made (show, hide, place) or in that Update (callbacks).
// A plain OrbActionInstant does nothing (it is what several reverses return).
#include "orbkit/actions/OrbFiniteTimeAction.h"

namespace OrbKit::Actions {

class OrbActionInstant : public OrbFiniteTimeAction {
public:
    OrbActionInstant() : OrbFiniteTimeAction(0.0f) {}
    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbActionInstantState : public OrbFiniteTimeActionState {
public:
    OrbActionInstantState(std::shared_ptr<OrbActionInstant> action,
                          const engine::Ref<engine::GameObject>& target)
        : OrbFiniteTimeActionState(std::move(action), target) {}

    bool IsDone() const override { return true; }
    void Step(float /*dt*/) override { Update(1.0f); }
    void Update(float /*time*/) override {}
};

}  // namespace OrbKit::Actions
