/*
 * Runs two child actions in turn by mapping the sequence's normalized time onto each child's own 0
 * to 1 range. The constructors check the children, add up their durations and fold longer lists
 * into nested pairs. The state creates a child's state only on reaching it, and uses last to
 * notice a change of child and to finish or stop the one being left. Once a repeat-forever child
 * is running, Step bypasses this mapping and feeds it frame time directly.
 */
#include "orbkit/actions/OrbSequence.h"

#include "orbkit/actions/OrbActionErrors.h"
#include "orbkit/actions/OrbExtraAction.h"
#include "orbkit/actions/OrbRepeatForever.h"
#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

namespace {
// Called while the base class is being initialized, so a missing child is reported before its
// duration is read or anything is stored.
float DurationOf(const OrbFiniteTimeActionPtr& a, const char* name) {
    if (!a) throw OrbArgumentError("OrbSequence needs both of its actions", name);
    return a->Duration();
}

float SumOfDurations(const OrbFiniteTimeActions& actions) {
    if (actions.empty()) throw OrbArgumentError("OrbSequence needs at least one action", "actions");
    float sum = 0.0f;
    for (const auto& a : actions) sum += DurationOf(a, "actions");
    return sum;
}
}  // namespace

OrbSequence::OrbSequence(OrbFiniteTimeActionPtr action1, OrbFiniteTimeActionPtr action2)
    : OrbFiniteTimeAction(DurationOf(action1, "action1") + DurationOf(action2, "action2")) {
    InitOrbSequence(std::move(action1), std::move(action2));
}

OrbSequence::OrbSequence(const OrbFiniteTimeActions& actions) : OrbFiniteTimeAction(SumOfDurations(actions)) {
    const size_t n = actions.size();
    if (n == 1) {
        // The pair needs two entries, so a lone action gets a filler. The total duration was
        // summed from the given list and does not count the filler.
        InitOrbSequence(actions[0], std::make_shared<OrbExtraAction>());
        return;
    }
    OrbFiniteTimeActionPtr prev = actions[0];
    // Folds all but the last action from the left: for four actions prev becomes (a0, a1), then
    // ((a0, a1), a2), and a3 is paired below. With two actions the loop does not run.
    for (size_t k = 1; k + 1 < n; ++k) prev = std::make_shared<OrbSequence>(prev, actions[k]);
    InitOrbSequence(prev, actions[n - 1]);
}

std::shared_ptr<OrbSequence> OrbSequence::Create(const OrbFiniteTimeActions& actions) {
    return std::make_shared<OrbSequence>(actions);
}

void OrbSequence::InitOrbSequence(OrbFiniteTimeActionPtr actionOne, OrbFiniteTimeActionPtr actionTwo) {
    Actions[0] = std::move(actionOne);
    Actions[1] = std::move(actionTwo);
}

std::shared_ptr<OrbActionState> OrbSequence::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbSequenceState>(SharedAs<OrbSequence>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbSequence::Reverse() {
    return std::make_shared<OrbSequence>(Actions[1]->Reverse(), Actions[0]->Reverse());
}

// actionSequences points into the action object instead of copying the pair, so the action must
// outlive this state.
OrbSequenceState::OrbSequenceState(std::shared_ptr<OrbSequence> action,
                                   const engine::Ref<engine::GameObject>& target)
    : OrbFiniteTimeActionState(action, target), actionSequences(&action->Actions) {
    const auto& a = *actionSequences;
    childIsForever_[0] = dynamic_cast<OrbRepeatForever*>(a[0].get()) != nullptr;
    childIsForever_[1] = dynamic_cast<OrbRepeatForever*>(a[1].get()) != nullptr;
    hasInfiniteAction = childIsForever_[0] || childIsForever_[1];
    // The first child's share of the total time: durations of 1 and 3 seconds give 0.25.
    split = a[0]->Duration() / Duration();
}

bool OrbSequenceState::IsDone() const {
    if (hasInfiniteAction && LastIsRepeatForever()) return false;
    return Elapsed >= Duration();
}

// Only the child that ran last can need stopping, because Update stops the other one when it
// switches.
void OrbSequenceState::Stop() {
    if (last != -1 && actionStates[static_cast<size_t>(last)])
        actionStates[static_cast<size_t>(last)]->Stop();
}

void OrbSequenceState::Step(float dt) {
    if (hasInfiniteAction && LastIsRepeatForever()) {
        // Its own clock stops: the endless child takes the frame time from here on.
        actionStates[static_cast<size_t>(last)]->Step(dt);
        return;
    }
    OrbFiniteTimeActionState::Step(dt);
}

void OrbSequenceState::Update(float t) {
    const auto& actions = *actionSequences;
    int found;
    float childTime;
    if (t < split) {
        found = 0;
        if (last == 1) {
            // Time moved back into the first child.
            actionStates[1]->Update(0.0f);
            actionStates[1]->Stop();
        }
        // With split 0.25, t = 0.1 becomes 0.4 for the first child, and t = 0.625 becomes 0.5 for
        // the second in the branch below.
        childTime = split == 0.0f ? 1.0f : t / split;
    } else {
        found = 1;
        if (last == -1) {
            // The first child never ran: it still gets its whole run before the second starts.
            actionStates[0] = actions[0]->StartFinite(Target);
            actionStates[0]->Update(1.0f);
            actionStates[0]->Stop();
        } else if (last == 0) {
            // The previous update usually fell short of the first child's end, so it is brought to
            // exactly 1 before the second child captures its start values.
            actionStates[0]->Update(1.0f);
            actionStates[0]->Stop();
        }
        // A split of 1 leaves the second child no time of its own; it goes straight to its end,
        // which also avoids dividing by zero.
        childTime = split == 1.0f ? 1.0f : (t - split) / (1.0f - split);
    }
    const auto f = static_cast<size_t>(found);
    // The done test applies only to the child already running, since the other slot may be empty
    // or hold a state from an earlier pass.
    if (found == last && actionStates[f]->IsDone()) return;
    if (found != last) {
        // Each entry makes a new state, so a child reached again captures its start values afresh.
        actionStates[f] = actions[f]->StartFinite(Target);
        SetHotChild(actionStates[f].get());
    }
    actionStates[f]->Update(childTime);
    last = found;
}

OrbFiniteTimeActionPtr OrbSequenceState::Actions(int index) const {
    // Checked before the cast, which would turn a negative index into a huge one.
    if (index < 0 || index > 1) return nullptr;
    return (*actionSequences)[static_cast<size_t>(index)];
}

std::shared_ptr<OrbFiniteTimeActionState> OrbSequenceState::ActionStates(int index) const {
    if (index < 0 || index > 1) return nullptr;
    return actionStates[static_cast<size_t>(index)];
}

}  // namespace OrbKit::Actions
