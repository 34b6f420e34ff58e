/*
 * Carries an act from StartPlay, which puts the routine from IAct on the manager, to Done or Drop,
 * which both take it off again.
 */
#include "actlib/BaseAct.h"

#include "actlib/ActMgr.h"
#include "engine/core/Engine.h"

namespace ActLib {

void BaseAct::SetGameObject(const engine::Ref<engine::GameObject>& target) {
    _target = target;
    // The id is stored so that RemoveAct can find the list after the target is destroyed.
    _InstanceID = target ? target->GetInstanceID() : 0;
}

void BaseAct::StartPlay() {
    std::optional<engine::Routine> routine = IAct();
    if (!routine) return;
    if (auto mgr = ActMgr::Instance()) _currentIEnume = mgr->StartRoutine(std::move(*routine));
}

void BaseAct::StopRoutineHandle(const engine::RoutineHandle& routine) {
    if (ActMgr::IsShuttingDown() || !routine) return;
    if (auto* running = engine::Engine::currentOrNull()) running->StopRoutine(routine);
}

void BaseAct::StopPlay() {
    StopRoutineHandle(_currentIEnume);
}

// isDone is set and the act unfiled before listeners run, so they see a finished act. RemoveAct
// may release the manager's reference, so the caller must hold another.
void BaseAct::Done() {
    isDone = true;
    if (auto mgr = ActMgr::Existing()) mgr->RemoveAct(this);
    DoneEvents.Invoke();
}

void BaseAct::Drop() {
    if (auto mgr = ActMgr::Existing()) mgr->RemoveAct(this);
}

}  // namespace ActLib
