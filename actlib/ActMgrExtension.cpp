/*
 * Forwards play and stop requests to the ActMgr singleton. The component overloads resolve their
 * object and call the object overloads, and PlayActs reduces a list to a single act before PlayAct
 * files it.
 */
#include "actlib/ActMgrExtension.h"

#include "actlib/ActMgr.h"
#include "actlib/ActSeqences.h"

namespace ActLib {

namespace {
// A null component yields an empty reference, which AddAct and StopPlayAllActs ignore.
engine::Ref<engine::GameObject> ObjectOf(const engine::Component* c) {
    return c ? engine::Ref<engine::GameObject>(c->gameObject()) : engine::Ref<engine::GameObject>();
}
}  // namespace

void ActMgrExtension::PlayAct(const engine::Ref<engine::GameObject>& target, const ActPtr& act) {
    if (auto mgr = ActMgr::Instance()) mgr->AddAct(act, target);
}

void ActMgrExtension::PlayAct(const engine::Component* target, const ActPtr& act) {
    PlayAct(ObjectOf(target), act);
}

void ActMgrExtension::PlayActs(const engine::Ref<engine::GameObject>& target,
                               const std::vector<ActPtr>& acts) {
    // An empty list also becomes an ActSeqences, which is done on its first step.
    PlayAct(target, acts.size() == 1 ? acts.front() : std::make_shared<ActSeqences>(acts));
}

void ActMgrExtension::PlayActs(const engine::Component* target, const std::vector<ActPtr>& acts) {
    PlayActs(ObjectOf(target), acts);
}

void ActMgrExtension::StopPlayAllActs(const engine::Ref<engine::GameObject>& target) {
    if (auto mgr = ActMgr::Instance()) mgr->StopPlayAllActs(target);
}

void ActMgrExtension::StopPlayAllActs(const engine::Component* target) {
    StopPlayAllActs(ObjectOf(target));
}

}  // namespace ActLib
