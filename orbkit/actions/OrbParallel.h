#pragma once
// Any number of actions at the same time, all lengthened with delays to the longest one's duration. The
// array given is changed in place: each shorter entry is replaced by a sequence of (entry, delay), and the
// action's Actions hold the same entries.
//
//   OrbFiniteTimeActions list{move, fade, scale};
//   auto together = std::make_shared<OrbParallel>(list);   // list now holds the lengthened entries
#include "orbkit/actions/OrbFiniteTimeAction.h"
#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

class OrbParallel : public OrbFiniteTimeAction {
public:
    // Throws OrbArgumentError for a missing entry.
    explicit OrbParallel(OrbFiniteTimeActions& actions);
    explicit OrbParallel(OrbFiniteTimeActions&& actions);

    OrbFiniteTimeActions Actions;

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbParallelState : public OrbFiniteTimeActionState {
public:
    OrbParallelState(std::shared_ptr<OrbParallel> action, const engine::Ref<engine::GameObject>& target);

    const OrbFiniteTimeActions* Actions;
    // Drawn from the state pool, like the states themselves.
    std::vector<std::shared_ptr<OrbFiniteTimeActionState>,
                detail::StateAllocator<std::shared_ptr<OrbFiniteTimeActionState>>>
        ActionStates;

    void Stop() override;
    void Update(float t) override;
};

}  // namespace OrbKit::Actions
