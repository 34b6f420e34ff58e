#pragma once
// The game's calls into the advertising and analytics managers, through their current instances. Each
// call is skipped while its manager is absent (a rewarded advertisement then never pays out).
#include <functional>
#include <string>

namespace game {

void ShowInterEvery30s();
// Whether the advertisement could be shown (the callback runs once it has been watched to the end).
bool ShowRewardAds(std::function<void()> callback);
// Whether an advertisement covers the game now.
bool AdShowing();

struct Analytics {
    static bool exists();
    static void OnLevelStart(int level);
    static void onTimeLinePlayed(const std::string& key);
    static void OnFirstPlayNextLevel(int level);
    static void OnLevelWon(int level, int seconds);
    static void OnLevelLose(int level, const std::string& reason);
    static void OnShopBtnTapped();
    static void onSkinRewardWatched(const std::string& bodyName);
    static void onAddCoinRewardFinshied();
};

// Installs the hook through which the analytics manager reads the current level.
void InstallCurrentLevelHook();

}  // namespace game
