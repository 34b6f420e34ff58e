#pragma once
// An ease with a caller's curve. Its reverse plays the same eased action backwards in time (a reversed-time
// action wrapping this very ease).
//
//   auto step = std::make_shared<OrbEaseCustom>(move, [](float t) { return t < 0.5f ? 0.0f : 1.0f; });
#include <functional>

#include "orbkit/actions/OrbActionEase.h"

namespace OrbKit::Actions {

class OrbEaseCustom : public OrbActionEase {
public:
    OrbEaseCustom(OrbFiniteTimeActionPtr action, std::function<float(float)> easeFunc)
        : OrbActionEase(std::move(action)), EaseFunc(std::move(easeFunc)) {}

    std::function<float(float)> EaseFunc;

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbEaseCustomState : public OrbActionEaseState {
public:
    OrbEaseCustomState(std::shared_ptr<OrbEaseCustom> action, const engine::Ref<engine::GameObject>& target)
        : OrbActionEaseState(action, target), EaseFunc(action->EaseFunc) {}

    std::function<float(float)> EaseFunc;

    // A missing function passes time through.
    void Update(float t) override { InnerActionState->Update(EaseFunc ? EaseFunc(t) : t); }
};

}  // namespace OrbKit::Actions
