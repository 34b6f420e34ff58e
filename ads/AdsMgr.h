#pragma once
// AdsMgr: the game's one entry point to advertising. It starts the ad-mediation SDK and the adapter
// (MaxAdsMgr), paces interstitials (at most one chance per 30 s of game time, never without network,
// never the very first chance after installation, never within 30 s after a rewarded advertisement) and
// runs the rewarded flow: the caller's callback runs only once the player has earned the reward.
//
//   AdsMgr::current->ShowInterEvery30s();
//   AdsMgr::current->ShowRewardAds([] { InitMgr::current->AddCoin(200); });
//
// Pacing uses game time: while the game is paused (time scale 0) no pacing interval passes.
// Deployment settings: ad_mediation.sdk_key (a secret: never logged), the ad-unit ids (see MaxAdsMgr).
#include <functional>
#include <string>

#include "ads/BaseDelayMono.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class MaxAdsMgr;

class AdsMgr : public BaseDelayMono {
public:
    static constexpr float ADS_INTERVAL = 30;
    static constexpr const char* INTER_FIRST_SHOWED = "inter_first_showed";
    static constexpr const char* INTER = "INTER";
    static constexpr const char* REWARD = "REWARD";

    static engine::Ref<AdsMgr> current;
    static engine::Ref<MaxAdsMgr> _maxAdsMgr;

    int showInterTime = 1;
    float lastShowInterTime = -30;
    std::function<void()> _onRewardFinished;

    void ShowInterEvery30s();
    void ShowInterEvery3Times();
    void ShowInter();
    bool ShowRewardAds(std::function<void()> callback);
    bool IsInterReady() const;
    bool hasRewardReady() const;
    void InitApplovin() {}
    void ShowMediationTestSuite() {}
    static bool HasNetwork();

    // Handlers of two other ad networks; nothing connects them in this game.
    void RequestLionInter();
    void RequestAdmobInter();
    void DelayRequestLionInter();
    void DelayRequestAdmobInterstitial();
    void OnLionInterFailed(const std::string& message, int code);
    void OnLionInterClosed(const std::string& unit);
    void OnLionInterClicked(const std::string& unit);
    void OnLionInterShow(const std::string& unit);
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();
    void HandleOnInterAdOpened();
    void HandleOnAdLoaded() {}
    void HandleRewardedAdClosed();
    void HandleRewardedAdLoaded();
    bool isFBRewardReady() const { return false; }
    bool isFBInterReady() const { return false; }
    bool isAdmobInterReady() const { return false; }
    bool isAdmobRewardReady() const { return false; }
    void RequestLionReward() {}
    void RequestAdmobReward() {}
    void UserSkipReward() {}
    void RewardFaildToLoad() {}

    static void Bind(engine::ComponentBinder<AdsMgr>& b);

protected:
    void Awake() override;
    void Start() override;

private:
    static void OnSdkInitialized() {}
};
