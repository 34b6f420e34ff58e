#include "actlib/ActJoint.h"

#include "actlib/ActMgr.h"

namespace ActLib {

ActJoint::ActJoint(std::vector<ActPtr> actions)
    : BaseAct(0), doneCount(static_cast<int>(actions.size())), _actions(std::move(actions)) {}

void ActJoint::SetGameObject(const engine::Ref<engine::GameObject>& target) {
    BaseAct::SetGameObject(target);
    for (const ActPtr& a : _actions)
        if (a) a->SetGameObject(target);
}

std::optional<engine::Routine> ActJoint::IAct() {
    return Run(self());
}

engine::Routine ActJoint::Run(std::shared_ptr<BaseAct> keep) {
    std::weak_ptr<ActJoint> joint = std::static_pointer_cast<ActJoint>(keep);
    for (const ActPtr& child : _actions) {
        if (!child) {
            --doneCount;
            continue;
        }
        std::optional<engine::Routine> routine = child->IAct();
        if (!routine) {
            // A child without a routine (a call) is done already: count it now, or the joint would wait
            // for it for ever.
            if (child->isDone) --doneCount;
            continue;
        }
        child->DoneEvents.Add([joint] {
            if (auto j = joint.lock()) --j->doneCount;
        });
        if (auto mgr = ActMgr::Existing()) _set.push_back(mgr->StartRoutine(std::move(*routine)));
    }
    co_await engine::WaitUntil([this] { return doneCount <= 0 || !_target; });
    if (doneCount > 0) {
        Drop();  // the target was destroyed under the children
        co_return;
    }
    Done();
}

void ActJoint::StopPlay() {
    BaseAct::StopPlay();
    for (const engine::RoutineHandle& r : _set) StopRoutineHandle(r);
}

}  // namespace ActLib
