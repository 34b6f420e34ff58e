#pragma once
// MaxAdsMgr: the adapter over the ad-mediation SDK for one interstitial and one rewarded ad unit. It keeps
// one advertisement of each kind loaded: it loads at start, reloads as soon as one was closed or failed to
// display, and retries failed loads after 2, 4, 8, 16, 32, then 64 seconds of game time. It reports every
// SDK notification to the analytics manager with the source Max, and pays the reward of a rewarded
// advertisement when the SDK reports it earned: once per advertisement shown, never for one that failed to
// display. Added at start-up by AdsMgr, its only caller.
//
// The ad-unit ids are deployment settings: ad_mediation.interstitial_unit, ad_mediation.rewarded_unit.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class MaxAdsMgr : public engine::Component {
public:
    static constexpr int MAX_RETRY_EXPONENT = 6;

    std::string interAdsID;
    std::string rewardAdsID;
    int interRetray = 0;
    int rewardAttemp = 0;
    std::function<void()> _onRewardFinished;

    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    bool IsInterReady() const;
    bool IsRewardReady() const;
    void ShowInter();
    void ShowReward(std::function<void()> callback);
    void LoadInterstitial();
    void LoadRewardedAd();

    // Seconds of game time until a scheduled reload (-1 when none waits), for the developer overlay.
    float InterRetryIn() const;
    float RewardRetryIn() const;
    // 2^min(6, failures) seconds.
    static float RetryDelay(int failures);

    // SDK notifications.
    void OnInterstitialLoadedEvent(const std::string& unit);
    void OnInterstitialFailedEvent(const std::string& unit, int code);
    void InterstitialFailedToDisplayEvent(const std::string& unit, int code);
    void OnInterstitialDismissedEvent(const std::string& unit);
    void OnRewardedAdLoadedEvent(const std::string& unit);
    void OnRewardedAdFailedEvent(const std::string& unit, int code);
    void OnRewardedAdFailedToDisplayEvent(const std::string& unit, int code);
    void OnRewardedAdDisplayedEvent(const std::string& unit);
    void OnRewardedAdClickedEvent(const std::string& unit);
    void OnRewardedAdDismissedEvent(const std::string& unit);
    void OnRewardedAdReceivedRewardEvent(const std::string& unit, const std::string& label, int amount);

    static void Bind(engine::ComponentBinder<MaxAdsMgr>& b);

protected:
    void Awake() override;

private:
    engine::Routine ReloadAfter(float delay, bool interstitial);

    engine::RoutineHandle _interRetry, _rewardRetry;
    float _interRetryAt = -1, _rewardRetryAt = -1;
};
