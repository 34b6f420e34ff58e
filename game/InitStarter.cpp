#include "game/InitStarter.h"

#include "engine/core/Log.h"
#include "game/InitMgr.h"

void InitStarter::Awake() {
    auto mgr = InitMgr::current();
    if (!mgr) return;  // the template could not be made: already logged
    engine::Log::Info("cur level is " + std::to_string(mgr->curLevelIndex));
    mgr->LoadLevel(mgr->curLevelIndex);
}
