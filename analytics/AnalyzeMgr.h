#pragma once
// AnalyzeMgr: turns game and advertising happenings into analytics events. Every event carries the base
// properties (device, build, progress, A/B group) and, for counted events, "<name>Count": how often this
// device has sent it, kept in the stored settings under the event's name. Each report goes to the analytics
// SDK at once; nothing is queued here.
//
//   AnalyzeMgr::current->OnLevelStart(3);       // "start 3"; track "level_start" + user set
//   AnalyzeMgr::current->OnInterLoaded(AdsFrom::Max);
//
// The game tells the manager its current level (and the director's timeline name) through hooks it
// installs when it registers its types; this module never includes game headers:
//   AnalyzeMgr::SetLevelSource([] { return InitMgr::current ? InitMgr::current->curLevelIndex : -1; });
//
// On creation it fixes the A/B group once per installation ("group_key"), reads the device facts and the
// last logout time; before its first frame it starts the attribution component and sends "install" once
// per installation. Losing focus stores the logout time and online time and sends "logout".
#include <cstdint>
#include <functional>
#include <string>

#include "analytics/AdsFrom.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "orbkit/utils/DateTime.h"
#include "sdk/analytics/AnalyticsProperties.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class AnalyzeMgr : public engine::Component {
public:
    using Properties = sdk::analytics::Properties;
    using DateTime = OrbKit::Utils::DateTime;

    static engine::Ref<AnalyzeMgr> current;
    static std::string groupId;
    static std::string _IPAddress;
    static std::string _deviceUid;
    static std::string _gameVersion;
    static std::string _deviceType;
    static int ios;

    int current_level = -1;
    DateTime loginDateTime = MinDate();
    DateTime _lastLogoutTime;
    int _onlineTime = 0;

    // The game's hooks: the game manager's curLevelIndex (-1 without a manager) and the level director's
    // current timeline name ("" without one).
    static void SetLevelSource(std::function<int()> source);
    static void SetTimelineNameSource(std::function<std::string()> source);

    bool IsGroupA() const { return groupId == "group_a"; }
    static std::string GetLocalIPAddress();

    Properties GetBaseDict() const;
    Properties GetAutoAddKey(const std::string& key) const;
    void JustCount(const std::string& name);
    void SendEvent(const std::string&) {}
    void SendEvent(const std::string&, const std::string&) {}
    void SendEvent(const std::string&, const Properties&, int) {}
    void SendEventWithThink(const std::string&, const std::string&) {}

    void OnInstall();
    void OnLogin();
    void OnLogout();
    void OnGameStart();

    // Game flow.
    void OnLevelStart(int level);
    void OnLevelWon(int level, float gameTime);
    void OnLevelLose(int level, const std::string& btnName);
    void OnFirstPlayNextLevel(int curLevelIndex);
    void OnFirstLevelTapped(int curLevelIndex);
    void onTimeLinePlayed(const std::string& timelineName);
    void OnShopBtnTapped();
    void onSkinRewardWatched(const std::string& bodyName);
    void onSkinPurchased(const std::string& bodyName);
    void OnAvartarPurchased(int rowNumber);
    void onAddCoinRewardFinshied();
    void OnRestartClicked();

    // Advertising.
    void OnInterRequest(AdsFrom from);
    void OnInterLoaded(AdsFrom from);
    void OnInterShowed(AdsFrom from);
    void OnInterFailed(AdsFrom from, const std::string& error);
    void OnInterFailedShow(AdsFrom from, const std::string& error);
    void OnInterClosed(AdsFrom from);
    void OnInterClicked(AdsFrom from);
    void OnRewardRequest(AdsFrom from);
    void OnRewardLoaded(AdsFrom from);
    void OnBeforeLoadReward(AdsFrom from);
    void OnRewardBeforeShow(AdsFrom from);
    void OnRewardShowed(AdsFrom from);
    void OnRewardFinished(AdsFrom from);
    void OnRewardSkiped(AdsFrom from);
    void OnRewardFailedLoad(AdsFrom from, const std::string& error);
    void OnRewardFailedShow(AdsFrom from, const std::string& error);
    void OnRewardClicked(AdsFrom from);
    void OnRewardError();
    void ShowInterWheel();

    // Items, boxes, spins and refills (no caller in this game).
    void OnLevelBoxOpened(const std::string& itemId, int itemValue, int count);
    void OnTryItemViaReward(const std::string& itemID, const std::string& itemValue,
                            const std::string& seqTime);
    void OnGotItemViaReward(const std::string& itemID, const std::string& itemValue,
                            const std::string& seqTime);
    void OnFailedGetItemViaReward(const std::string& itemID, const std::string& itemValue,
                                  const std::string& seqTime);
    void OnGetItemByCollection(const std::string& itemId, const std::string& itemValue);
    void OnAddRefilFinished(int v);
    void SpinClick();
    void Spin5Click();
    void Spin5ClickFailed();
    void OnGetBoxKeysFromReward();
    void OnRefillBtnClicked();
    void OnGetRefillBtnTapped();
    void OnTapRefillButNotEnough();
    void OnGetOneRefill() { JustCount("Get_one_refill"); }
    void OnGetOneRefillReward() { JustCount("Get_one_refill_reward"); }
    void OnGet3Refill() { JustCount("Get_3_refill_first"); }
    void OnGet3RefillReward() { JustCount("Get_3_refill_reward_second"); }
    void OnGetSpinByTime() { JustCount("get_spin_by_time"); }
    void WhenSpin0() { JustCount("WHEN_SPIN_0"); }
    void WhenRefiil0() { JustCount("WHEN_REFILL_TOO_LOW"); }

    // Now, UTC (the analytics SDK's clock, which tests replace).
    static DateTime UtcNow();
    static DateTime MinDate() {
        return DateTime::FromParts(1, 1, 1, 0, 0, 0, 0, OrbKit::Utils::DateTimeKind::Utc);
    }

    static void Bind(engine::ComponentBinder<AnalyzeMgr>& b);

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool focused) override;

private:
    static int CurLevel();
    // A counted event with the given extra properties, then tracked.
    void Counted(const std::string& name, Properties extra = {}, bool userSet = false);
    void AdEvent(const std::string& name, AdsFrom from);
};
