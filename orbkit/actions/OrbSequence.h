#pragma once
// Two actions one after the other; longer chains are nested pairs: a sequence of (a0, a1, a2, a3, a4) is
// ((((a0, a1), a2), a3), a4). A child is started when the sequence first reaches it (it captures its start
// values then), and the first child always gets Update(1) and Stop before the second starts, even when one
// large step jumps over it. A sequence that reaches a repeat-forever child never ends on its own.
//
//   auto seq = OrbSequence::Create({std::make_shared<OrbMoveBy>(1.0f, Vector3(5, 0, 0)),
//                                   std::make_shared<OrbCallFunc>([] { Log::Info("arrived"); })});
#include <array>
#include <memory>

#include "orbkit/actions/OrbFiniteTimeAction.h"

namespace OrbKit::Actions {

class OrbSequence : public OrbFiniteTimeAction {
public:
    // Throws OrbArgumentError when a child is missing or the array is empty.
    OrbSequence(OrbFiniteTimeActionPtr action1, OrbFiniteTimeActionPtr action2);
    explicit OrbSequence(const OrbFiniteTimeActions& actions);
    static std::shared_ptr<OrbSequence> Create(const OrbFiniteTimeActions& actions);

    std::array<OrbFiniteTimeActionPtr, 2> Actions;

    void InitOrbSequence(OrbFiniteTimeActionPtr actionOne, OrbFiniteTimeActionPtr actionTwo);
    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    // (second reversed, first reversed).
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbSequenceState : public OrbFiniteTimeActionState {
public:
    OrbSequenceState(std::shared_ptr<OrbSequence> action, const engine::Ref<engine::GameObject>& target);

    int last = -1;  // the child that ran last; -1 before the first
    const std::array<OrbFiniteTimeActionPtr, 2>* actionSequences;  // the action's own pair
    std::array<std::shared_ptr<OrbFiniteTimeActionState>, 2> actionStates;
    float split;
    bool hasInfiniteAction;

    bool IsDone() const override;
    void Stop() override;
    void Step(float dt) override;
    void Update(float t) override;

    // The child action or its running state at position 0 or 1; none otherwise or before it started.
    OrbFiniteTimeActionPtr Actions(int index) const;
    std::shared_ptr<OrbFiniteTimeActionState> ActionStates(int index) const;

private:
    bool LastIsRepeatForever() const { return last >= 0 && childIsForever_[static_cast<size_t>(last)]; }
    std::array<bool, 2> childIsForever_;  // by type, worked out once: the step asks every frame
};

}  // namespace OrbKit::Actions
