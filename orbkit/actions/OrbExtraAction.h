#pragma once
// An empty filler: its state does nothing in Step or Update. It fills the second slot of a sequence or spawn
// built from a single action; run on its own it never finishes (its elapsed time never grows).
#include "orbkit/actions/OrbFiniteTimeAction.h"

namespace OrbKit::Actions {

class OrbExtraAction : public OrbFiniteTimeAction {
public:
    OrbExtraAction() : OrbFiniteTimeAction(0.0f) {}
    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;

    class OrbExtraActionState : public OrbFiniteTimeActionState {
    public:
        OrbExtraActionState(std::shared_ptr<OrbExtraAction> action,
                            const engine::Ref<engine::GameObject>& target)
            : OrbFiniteTimeActionState(std::move(action), target) {}
        void Step(float /*dt*/) override {}
        void Update(float /*time*/) override {}
    };
};

}  // namespace OrbKit::Actions
