#pragma once
// Gives its target back to the object pool in its first update (ObjectPool::PoolDestroy): a pooled object
// rejoins its idle set at once, anything else is destroyed after the delay. Reverse: the same.
//
//   OrbActionExtension::RunActions(bullet, {std::make_shared<OrbMoveBy>(1.0f, Vector3(0, 8, 0)),
//                                           std::make_shared<OrbDestroy>(0.0f)});
#include "orbkit/actions/OrbActionInstant.h"

namespace OrbKit::Actions {

class OrbDestroy : public OrbActionInstant {
public:
    explicit OrbDestroy(float delaySeconds) : _delayTime(delaySeconds) {}
    float _delayTime;
    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override {
        return std::make_shared<OrbDestroy>(_delayTime);
    }
};

class OrbDestroyState : public OrbActionInstantState {
public:
    OrbDestroyState(std::shared_ptr<OrbDestroy> action, const engine::Ref<engine::GameObject>& target)
        : OrbActionInstantState(action, target), _delayTime(action->_delayTime) {}
    float _delayTime;
    void Update(float time) override;
};

}  // namespace OrbKit::Actions
