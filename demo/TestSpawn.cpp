/*
 * Queues a fixed sequence of acts on this component, mixing movement with log callbacks that show
 * how far it has got.
 */
#include "demo/TestSpawn.h"

#include "actlib/ActLib.h"
#include "engine/core/Log.h"

void TestSpawn::Start() {
    using namespace ActLib;
    // Captures nothing, so the acts can keep copies of it after Start returns. It looks the
    // manager up when it runs.
    auto logState = [] {
        if (auto mgr = ActMgr::Instance()) mgr->DebugLog();
    };
    ActMgrExtension::PlayActs(
        this, {ActMoveToLocal::create(1, {0, 0, 0}),
               std::make_shared<ActCallFunc>([] { engine::Log::Info("mid"); }),
               std::make_shared<ActDelay>(0.2f), std::make_shared<ActCallFunc>(logState),
               std::make_shared<ActJoint>(std::vector<ActPtr>{ActRotateTo::create(1, {0, 0, 180}),
                                                              ActScaleTo::create(1, {2, 2, 2})}),
               std::make_shared<ActCallFunc>([logState] {
                   engine::Log::Info("Done");
                   logState();
               })});
}
