#pragma once
// Destroys its target in its first update (at the end of a sequence: in the step in which the sequence
// reaches it). Reverse: another OrbRemoveSelf.
//
//   OrbActionExtension::RunActions(spark, {std::make_shared<OrbFadeOut>(0.3f),
//   std::make_shared<OrbRemoveSelf>()});
#include "orbkit/actions/OrbActionInstant.h"

namespace OrbKit::Actions {

class OrbRemoveSelf : public OrbActionInstant {
public:
    OrbRemoveSelf() = default;
    explicit OrbRemoveSelf(bool isNeedCleanUp) : IsNeedCleanUp(isNeedCleanUp) {}

    bool IsNeedCleanUp = true;  // kept for callers; the engine destroys everything it owns anyway

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override {
        return std::make_shared<OrbRemoveSelf>(IsNeedCleanUp);
    }
};

class OrbRemoveSelfState : public OrbActionInstantState {
public:
    OrbRemoveSelfState(std::shared_ptr<OrbRemoveSelf> action, const engine::Ref<engine::GameObject>& target)
        : OrbActionInstantState(action, target), IsNeedCleanUp(action->IsNeedCleanUp) {}

    bool IsNeedCleanUp;

    void Update(float time) override;
};

}  // namespace OrbKit::Actions
