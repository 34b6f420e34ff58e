#pragma once
// The root of all running states: one run of an action on one target. The action manager calls Step once
// per frame, asks IsDone right after, and calls Stop once when the state finished on its own (a state
// removed early is dropped without Stop).
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "orbkit/actions/OrbAction.h"
#include "orbkit/actions/OrbTween.h"

namespace OrbKit::Actions {

class OrbActionState {
public:
    virtual ~OrbActionState() = default;
    OrbActionState(const OrbActionState&) = delete;
    OrbActionState& operator=(const OrbActionState&) = delete;

    // The object being animated; cleared by Stop.
    engine::Ref<engine::GameObject> Target;
    // The object the state was started on (never cleared): the manager files the state under it.
    engine::Ref<engine::GameObject> OriginalTarget;
    std::shared_ptr<OrbAction> Action;

    virtual bool IsDone() const { return true; }
    virtual void Stop() { Target = nullptr; }
    virtual void Step(float /*dt*/) {}
    virtual void Update(float /*time*/) {}

    // The child state that this state's next step touches first (composites keep it current). Children live
    // apart from their parents in memory, so the manager fetches them a few turns ahead.
    const OrbActionState* hotChild() const { return hotChild_; }

    // Fills `tween` and returns true when every Step of this state is exactly a finite-time step whose
    // update places Target as the record says (see OrbTween.h); only those exact types answer true, so that a
    // subclass with its own Update or IsDone is always stepped through its own code.
    virtual bool DescribeTween(OrbTween& /*tween*/) const { return false; }

protected:
    OrbActionState(std::shared_ptr<OrbAction> action, const engine::Ref<engine::GameObject>& target)
        : Target(target), OriginalTarget(target), Action(std::move(action)) {}
    void SetHotChild(const OrbActionState* child) { hotChild_ = child; }

private:
    const OrbActionState* hotChild_ = nullptr;
};

}  // namespace OrbKit::Actions
