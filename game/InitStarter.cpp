#include "game/InitStarter.h"

#include "engine/core/Log.h"
#include "game/InitMgr.h"
#include "game/levellist/LevelList.h"

void InitStarter::Awake() {
    // A build list no level can be played from stops here, before the manager is made: the start-up scene
    // stays, the one line says where the list is wrong, and nothing stored is touched.
    if (const game::LevelList& levels = game::LevelList::Current(); !levels.ok()) {
        engine::Log::Error(levels.Summary());
        return;
    }
    auto mgr = InitMgr::current();
    if (!mgr) return;  // the template could not be made: already logged
    // Back here from a level that cannot be built: the start screen, not the same failure again (the level
    // list and the shop still work; nothing stored was changed).
    if (mgr->TakeLevelFailure()) {
        mgr->ShowBeforePlayUI();
        return;
    }
    engine::Log::Info("cur level is " + std::to_string(mgr->curLevelIndex));
    mgr->LoadLevel(mgr->curLevelIndex);
}
