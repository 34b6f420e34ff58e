#pragma once
// The act library's manager: runs every act as a routine on its own component and files the acts by
// target, so that all acts of a target can be stopped at once. Everything running ends at each scene
// load. Game code reaches it through ActMgrExtension.
//
//   auto mgr = ActLib::ActMgr::Instance();
//   mgr->AddAct(std::make_shared<ActLib::ActDelay>(0.5f), box);
//   mgr->StopPlayAllActs(box);
#include <unordered_map>
#include <vector>

#include "actlib/BaseAct.h"
#include "actlib/Singleton.h"
#include "engine/core/Scene.h"

namespace ActLib {

class ActMgr : public Singleton<ActMgr> {
public:
    // Files act under target and starts it; acts already running on the target keep running.
    void AddAct(const ActPtr& act, const engine::Ref<engine::GameObject>& target);
    void RemoveAct(const BaseAct* act);
    // Forgets the target's acts without stopping them.
    void ClearActs(const engine::Ref<engine::GameObject>& target);
    void StopPlayAllActs(const engine::Ref<engine::GameObject>& target);
    void RemoveAllActs();
    void DebugLog() const;
    engine::Routine LoopDebug();

    // The live instance without making one (none while quitting).
    static engine::Ref<ActMgr> Existing();
    // For tools and tests: the number of targets filed, and the acts of one target (none when unfiled).
    size_t TargetCount() const { return _dict.size(); }
    const std::vector<ActPtr>* ActsOf(const engine::Ref<engine::GameObject>& target) const;

    void Awake() override;
    // Replaces the singleton base's handler: a destroyed manager drops its acts and is simply made again
    // on the next request.
    void OnDestroy() override;

    static constexpr float kDebugInterval = 4;

private:
    void OnSceneLoaded(engine::Scene& scene);

    // Per target identity, its acts in the order they were added (a set: no act twice).
    std::unordered_map<int, std::vector<ActPtr>> _dict;
};

}  // namespace ActLib
