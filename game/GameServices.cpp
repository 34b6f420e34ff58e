#include "game/GameServices.h"

namespace game {

void ShowInterEvery30s() {}
void ShowRewardAds(std::function<void()>) {}

bool Analytics::exists() {
    return false;
}
void Analytics::OnLevelStart(int) {}
void Analytics::onTimeLinePlayed(const std::string&) {}
void Analytics::OnFirstPlayNextLevel(int) {}
void Analytics::OnLevelWon(int, int) {}
void Analytics::OnLevelLose(int, const std::string&) {}
void Analytics::OnShopBtnTapped() {}
void Analytics::onSkinRewardWatched(const std::string&) {}
void Analytics::onAddCoinRewardFinshied() {}

void InstallCurrentLevelHook() {}

}  // namespace game
