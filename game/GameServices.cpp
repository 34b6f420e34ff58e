/*
 * Forwards the game's advertising and analytics calls to whichever manager instance exists at the
 * moment of the call, so callers need no null checks of their own. In the other direction,
 * InstallCurrentLevelHook hands the analytics manager functions that it can call to read game
 * state.
 */
#include "game/GameServices.h"

#include "ads/AdsMgr.h"
#include "analytics/AnalyzeMgr.h"
#include "game/InitMgr.h"
#include "game/TimeLineMgr.h"
#include "sdk/ads/AdMediation.h"

namespace game {

void ShowInterEvery30s() {
    if (AdsMgr::current) AdsMgr::current->ShowInterEvery30s();
}

bool ShowRewardAds(std::function<void()> callback) {
    // Without a manager this returns false and the callback is dropped without being run.
    return AdsMgr::current && AdsMgr::current->ShowRewardAds(std::move(callback));
}

bool AdShowing() {
    // Asks the mediation layer directly, so the answer doesn't depend on an AdsMgr instance.
    return sdk::ads::AdMediation::IsShowing();
}

bool Analytics::exists() {
    return static_cast<bool>(AnalyzeMgr::current);
}

// Each report is skipped while there is no analytics manager.
#define GAME_REPORT(call) \
    if (AnalyzeMgr::current) AnalyzeMgr::current->call

void Analytics::OnLevelStart(int level) {
    GAME_REPORT(OnLevelStart(level));
}
void Analytics::onTimeLinePlayed(const std::string& key) {
    GAME_REPORT(onTimeLinePlayed(key));
}
void Analytics::OnFirstPlayNextLevel(int level) {
    GAME_REPORT(OnFirstPlayNextLevel(level));
}
void Analytics::OnLevelWon(int level, int seconds) {
    GAME_REPORT(OnLevelWon(level, static_cast<float>(seconds)));
}
void Analytics::OnLevelLose(int level, const std::string& reason) {
    GAME_REPORT(OnLevelLose(level, reason));
}
void Analytics::OnShopBtnTapped() {
    GAME_REPORT(OnShopBtnTapped());
}
void Analytics::onSkinRewardWatched(const std::string& bodyName) {
    GAME_REPORT(onSkinRewardWatched(bodyName));
}
void Analytics::onAddCoinRewardFinshied() {
    GAME_REPORT(onAddCoinRewardFinshied());
}

#undef GAME_REPORT

void InstallCurrentLevelHook() {
    AnalyzeMgr::SetLevelSource([] {
        // Looked up at each call, so the hook may be installed before any InitMgr exists; until
        // then the level reads as -1.
        if (!InitMgr::isInit()) return -1;
        auto mgr = InitMgr::current();
        return mgr ? mgr->curLevelIndex : -1;
    });
    AnalyzeMgr::SetTimelineNameSource([] { return TimeLineMgr::CurTimelineName(); });
}

}  // namespace game
