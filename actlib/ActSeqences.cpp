/*
 * Runs its children in list order from one routine, starting each child's routine on the manager
 * and awaiting its handle. The children share the sequence's target, and the handles are kept so
 * that StopPlay can end the running child.
 */
#include "actlib/ActSeqences.h"

#include "actlib/ActMgr.h"

namespace ActLib {

namespace {
float SumOfDurations(const std::vector<ActPtr>& actions) {
    float sum = 0;
    for (const ActPtr& a : actions)
        if (a) sum += a->Duration();
    return sum;
}
}  // namespace

// The base is initialised before _actions, so the durations are summed before the vector is moved
// from: 1, 0.2 and 0 give 1.2.
ActSeqences::ActSeqences(std::vector<ActPtr> actions)
    : BaseAct(SumOfDurations(actions)), _actions(std::move(actions)) {}

void ActSeqences::SetGameObject(const engine::Ref<engine::GameObject>& target) {
    BaseAct::SetGameObject(target);
    for (const ActPtr& a : _actions)
        if (a) a->SetGameObject(target);
}

std::optional<engine::Routine> ActSeqences::IAct() {
    return Run(self());
}

engine::Routine ActSeqences::Run(std::shared_ptr<BaseAct>) {
    for (const ActPtr& child : _actions) {
        if (!child) continue;
        std::optional<engine::Routine> routine = child->IAct();
        if (!routine) {
            co_await engine::NextFrame();
            continue;
        }
        auto mgr = ActMgr::Existing();
        if (!mgr) co_return;
        engine::RoutineHandle running = mgr->StartRoutine(std::move(*routine));
        _ieList.push_back(running);
        co_await running;
        // A child that ended without being done lost its target: the rest of the sequence has none either.
        if (!child->isDone) {
            Drop();
            co_return;
        }
    }
    Done();
}

void ActSeqences::StopPlay() {
    // The sequence's own routine stops first, so a child's end cannot move it on to the next.
    BaseAct::StopPlay();
    for (const engine::RoutineHandle& r : _ieList) StopRoutineHandle(r);
}

}  // namespace ActLib
