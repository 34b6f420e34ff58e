#pragma once
// The entry points of the act library for game code, on a scene object or on a component (meaning its
// object).
//
//   using namespace ActLib;
//   ActMgrExtension::PlayActs(this, {ActMoveToLocal::create(1, {0, 0, 0}),
//                                    std::make_shared<ActDelay>(0.2f),
//                                    std::make_shared<ActCallFunc>([] { Log::Info("Done"); })});
//   ActMgrExtension::StopPlayAllActs(gameObject());
#include <vector>

#include "actlib/BaseAct.h"
#include "engine/core/Component.h"

namespace ActLib {

class ActMgrExtension {
public:
    static void PlayAct(const engine::Ref<engine::GameObject>& target, const ActPtr& act);
    static void PlayAct(const engine::Component* target, const ActPtr& act);
    // One act plays as it is; two or more play as one ActSeqences.
    static void PlayActs(const engine::Ref<engine::GameObject>& target, const std::vector<ActPtr>& acts);
    static void PlayActs(const engine::Component* target, const std::vector<ActPtr>& acts);
    static void StopPlayAllActs(const engine::Ref<engine::GameObject>& target);
    static void StopPlayAllActs(const engine::Component* target);
};

}  // namespace ActLib
