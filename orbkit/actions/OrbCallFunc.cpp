/*
 * Runs a stored delegate from a state's Execute, which the inherited Update calls. Each state
 * works on its own copy of the delegate, so emptying that copy leaves the action ready for another
 * run.
 */
#include "orbkit/actions/OrbCallFunc.h"

#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

namespace {
// Takes the callback out of its slot, leaving the slot empty.
template <typename D>
D Take(D& slot) {
    D taken = std::move(slot);
    // The explicit reset avoids relying on what a moved-from D holds; the emptiness test in
    // Execute depends on it.
    slot = D();
    return taken;
}
}  // namespace

std::shared_ptr<OrbActionState> OrbCallFunc::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbCallFuncState>(SharedAs<OrbCallFunc>(), target);
}

void OrbCallFuncState::Execute() {
    if (!CallFunction) return;
    Take(CallFunction)();
}

std::shared_ptr<OrbActionState> OrbCallFuncN::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbCallFuncNState>(SharedAs<OrbCallFuncN>(), target);
}

void OrbCallFuncNState::Execute() {
    if (!CallFunctionN) return;
    // The taken delegate is a temporary that lives until the call returns, so the callback does
    // not run out of the state's slot.
    Take(CallFunctionN)(Target);
}

std::shared_ptr<OrbActionState> OrbCallFuncND::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbCallFuncNDState>(SharedAs<OrbCallFuncND>(), target);
}

void OrbCallFuncNDState::Execute() {
    if (!CallFunctionND) return;
    Take(CallFunctionND)(Target, Data);
}

std::shared_ptr<OrbActionState> OrbCallFuncO::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbCallFuncOState>(SharedAs<OrbCallFuncO>(), target);
}

void OrbCallFuncOState::Execute() {
    if (!CallFunctionO) return;
    // Passes only the stored object; the target is not handed over.
    Take(CallFunctionO)(Object);
}

}  // namespace OrbKit::Actions
