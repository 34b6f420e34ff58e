/*
 * Gets its pause entirely from the duration handed to the base class, while the state's update has
 * no effect. The action creates that state when it starts and gives an equal delay as its reverse.
 */
#pragma once
// Does nothing for a while: a pause inside a sequence.
//
//   OrbActionExtension::RunActions(obj, {OrbDelayTime::Create(0.5f), std::make_shared<OrbShow>()});
#include "orbkit/actions/OrbFiniteTimeAction.h"

namespace OrbKit::Actions {

class OrbDelayTime : public OrbFiniteTimeAction {
public:
    explicit OrbDelayTime(float duration) : OrbFiniteTimeAction(duration) {}
    static std::shared_ptr<OrbDelayTime> Create(float duration) {
        return std::make_shared<OrbDelayTime>(duration);
    }
    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbDelayTimeState : public OrbFiniteTimeActionState {
public:
    OrbDelayTimeState(std::shared_ptr<OrbDelayTime> action, const engine::Ref<engine::GameObject>& target)
        : OrbFiniteTimeActionState(std::move(action), target) {}
    // Ignores the progress value, so an ease around a delay has nothing visible to change.
    void Update(float /*time*/) override {}
};

}  // namespace OrbKit::Actions
