/*
 * Runs several actions side by side under one duration. The constructors find the longest duration
 * and pad the shorter entries to it, which lets the state hand the same normalized time to every
 * child. Starting the action starts all children on the same target, and stopping it stops them
 * all.
 */
#include "orbkit/actions/OrbParallel.h"

#include "orbkit/actions/OrbActionErrors.h"
#include "orbkit/actions/OrbDelayTime.h"
#include "orbkit/actions/OrbSequence.h"
#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

namespace {
// Runs before the base class is built, so a null entry throws before Lengthen dereferences it. An
// empty list gives 0.
float Longest(const OrbFiniteTimeActions& actions) {
    float longest = 0.0f;
    for (const auto& a : actions) {
        if (!a) throw OrbArgumentError("OrbParallel needs every one of its actions", "actions");
        if (a->Duration() > longest) longest = a->Duration();
    }
    return longest;
}

// With durations 0.5 and 2, the first entry becomes a sequence of itself and a 1.5 delay. Without
// the padding, the shared t would stretch it over all 2 seconds.
void Lengthen(OrbFiniteTimeActions& actions, float longest) {
    for (auto& a : actions)
        if (a->Duration() < longest)
            a = std::make_shared<OrbSequence>(a, std::make_shared<OrbDelayTime>(longest - a->Duration()));
}
}  // namespace

OrbParallel::OrbParallel(OrbFiniteTimeActions& actions) : OrbFiniteTimeAction(Longest(actions)) {
    Lengthen(actions, Longest(actions));
    Actions = actions;
}

OrbParallel::OrbParallel(OrbFiniteTimeActions&& actions) : OrbFiniteTimeAction(Longest(actions)) {
    Lengthen(actions, Longest(actions));
    Actions = std::move(actions);
}

std::shared_ptr<OrbActionState> OrbParallel::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbParallelState>(SharedAs<OrbParallel>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbParallel::Reverse() {
    OrbFiniteTimeActions reversed;
    reversed.reserve(Actions.size());
    // An entry whose Reverse returns null makes the constructor below throw OrbArgumentError.
    for (const auto& a : Actions) reversed.push_back(a->Reverse());
    return std::make_shared<OrbParallel>(std::move(reversed));
}

// Actions points into the action's own list, so that list must outlive its use here.
OrbParallelState::OrbParallelState(std::shared_ptr<OrbParallel> action,
                                   const engine::Ref<engine::GameObject>& target)
    : OrbFiniteTimeActionState(action, target), Actions(&action->Actions) {
    ActionStates.reserve(Actions->size());
    for (const auto& a : *Actions) ActionStates.push_back(a->StartFinite(target));
}

void OrbParallelState::Stop() {
    for (auto& s : ActionStates) s->Stop();
    Target = nullptr;
}

void OrbParallelState::Update(float t) {
    for (auto& s : ActionStates) s->Update(t);
}

}  // namespace OrbKit::Actions
