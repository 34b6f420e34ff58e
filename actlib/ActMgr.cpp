/*
 * Keeps the running acts in a map from target instance id to act list. AddAct files an act and
 * starts it; BaseAct::Done and BaseAct::Drop come back through RemoveAct, while StopPlayAllActs
 * and RemoveAllActs empty their part of the map first and stop the acts afterwards. Awake and
 * OnDestroy pair the scene-load subscription.
 */
#include "actlib/ActMgr.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/SceneManager.h"

namespace ActLib {

using SceneLoaded = engine::Delegate<void(engine::Scene&)>;

engine::Ref<ActMgr> ActMgr::Existing() {
    if (IsShuttingDown()) return {};
    return m_Instance;
}

void ActMgr::Awake() {
    engine::SceneManager::sceneLoaded.Add(SceneLoaded(this, &ActMgr::OnSceneLoaded));
}

void ActMgr::OnDestroy() {
    engine::SceneManager::sceneLoaded.Remove(SceneLoaded(this, &ActMgr::OnSceneLoaded));
    RemoveAllActs();
}

void ActMgr::OnSceneLoaded(engine::Scene&) {
    RemoveAllActs();
}

void ActMgr::AddAct(const ActPtr& act, const engine::Ref<engine::GameObject>& target) {
    if (!target || !act) return;
    // SetGameObject comes before filing because RemoveAct later looks the act up by the id stored
    // there.
    act->SetGameObject(target);
    auto& acts = _dict[target->GetInstanceID()];
    if (std::find(acts.begin(), acts.end(), act) == acts.end()) acts.push_back(act);
    // Starting comes last: an ActCallFunc finishes inside StartPlay, and its RemoveAct must find
    // the entry. That may erase the list, so acts must not be used after this call.
    act->StartPlay();
}

void ActMgr::RemoveAct(const BaseAct* act) {
    if (!act) return;
    auto it = _dict.find(act->InstanceID());
    if (it == _dict.end()) return;
    auto& acts = it->second;
    acts.erase(std::remove_if(acts.begin(), acts.end(), [act](const ActPtr& a) { return a.get() == act; }),
               acts.end());
    if (acts.empty()) _dict.erase(it);
}

void ActMgr::ClearActs(const engine::Ref<engine::GameObject>& target) {
    if (target) _dict.erase(target->GetInstanceID());
}

void ActMgr::StopPlayAllActs(const engine::Ref<engine::GameObject>& target) {
    if (!target) return;
    auto it = _dict.find(target->GetInstanceID());
    if (it == _dict.end()) return;
    // Taking the list out first keeps the loop valid if stopping an act changes the map.
    std::vector<ActPtr> acts = std::move(it->second);
    _dict.erase(it);
    for (const ActPtr& act : acts) act->StopPlay();
}

void ActMgr::RemoveAllActs() {
    StopAllRoutines();
    auto dict = std::move(_dict);
    _dict.clear();
    for (const auto& [id, acts] : dict)
        for (const ActPtr& act : acts) act->StopPlay();
}

void ActMgr::DebugLog() const {
    engine::Log::Info("ActMgr dict count" + std::to_string(_dict.size()));
}

engine::Routine ActMgr::LoopDebug() {
    for (;;) {
        co_await engine::WaitForSeconds(kDebugInterval);
        DebugLog();
    }
}

// The pointer leads into the map and dangles once the target's entry is erased.
const std::vector<ActPtr>* ActMgr::ActsOf(const engine::Ref<engine::GameObject>& target) const {
    if (!target) return nullptr;
    auto it = _dict.find(target->GetInstanceID());
    return it == _dict.end() ? nullptr : &it->second;
}

}  // namespace ActLib
