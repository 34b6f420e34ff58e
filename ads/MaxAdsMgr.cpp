/*
 * Drives a load, show and reload cycle for two ad units through notifications from the SDK. Awake
 * must have read the unit ids before either Initialize method runs, because those add the handlers
 * and then start the first load. A failed load waits in ReloadAfter, while a closed ad or a failed
 * display loads the next one at once. ShowReward stores the caller's callback, and the handlers
 * for reward, close and failed display each take or drop it, so it does not pass to the next ad.
 */
#include "ads/MaxAdsMgr.h"

#include <algorithm>

#include "analytics/AnalyzeMgr.h"
#include "engine/core/ComponentBinder.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "sdk/ads/AdMediation.h"

using sdk::ads::AdMediation;
using Unit = const std::string&;

namespace {
// Looked up for each report, since the manager may be absent; the callers then skip the report and
// carry on with the ad work.
AnalyzeMgr* Analytics() {
    return AnalyzeMgr::current ? AnalyzeMgr::current.get() : nullptr;
}
}  // namespace

void MaxAdsMgr::Awake() {
    interAdsID = engine::Config::Get("ad_mediation.interstitial_unit");
    rewardAdsID = engine::Config::Get("ad_mediation.rewarded_unit");
}

// One failure gives 2 s, three give 8 s, and six or more give 64 s; zero or a negative count gives
// 1 s. The limits also keep the shift within the range of int.
float MaxAdsMgr::RetryDelay(int failures) {
    return static_cast<float>(1 << std::min(MAX_RETRY_EXPONENT, std::max(0, failures)));
}

void MaxAdsMgr::InitializeInterstitialAds() {
    auto& ev = AdMediation::events();
    ev.interstitialLoaded.Add({this, &MaxAdsMgr::OnInterstitialLoadedEvent});
    ev.interstitialLoadFailed.Add({this, &MaxAdsMgr::OnInterstitialFailedEvent});
    ev.interstitialDisplayFailed.Add({this, &MaxAdsMgr::InterstitialFailedToDisplayEvent});
    ev.interstitialHidden.Add({this, &MaxAdsMgr::OnInterstitialDismissedEvent});
    // Loading comes after the handlers are added, so the result of this first load cannot be
    // missed.
    LoadInterstitial();
}

void MaxAdsMgr::InitializeRewardedAds() {
    auto& ev = AdMediation::events();
    ev.rewardedLoaded.Add({this, &MaxAdsMgr::OnRewardedAdLoadedEvent});
    ev.rewardedLoadFailed.Add({this, &MaxAdsMgr::OnRewardedAdFailedEvent});
    ev.rewardedDisplayFailed.Add({this, &MaxAdsMgr::OnRewardedAdFailedToDisplayEvent});
    ev.rewardedDisplayed.Add({this, &MaxAdsMgr::OnRewardedAdDisplayedEvent});
    ev.rewardedClicked.Add({this, &MaxAdsMgr::OnRewardedAdClickedEvent});
    ev.rewardedHidden.Add({this, &MaxAdsMgr::OnRewardedAdDismissedEvent});
    ev.rewardedReceivedReward.Add({this, &MaxAdsMgr::OnRewardedAdReceivedRewardEvent});
    LoadRewardedAd();
}

void MaxAdsMgr::LoadInterstitial() {
    if (auto* a = Analytics()) a->OnInterRequest(AdsFrom::Max);
    AdMediation::LoadInterstitial(interAdsID);
}

void MaxAdsMgr::LoadRewardedAd() {
    if (auto* a = Analytics()) a->OnRewardRequest(AdsFrom::Max);
    AdMediation::LoadRewardedAd(rewardAdsID);
}

bool MaxAdsMgr::IsInterReady() const {
    return AdMediation::IsInterstitialReady(interAdsID);
}
bool MaxAdsMgr::IsRewardReady() const {
    return AdMediation::IsRewardedAdReady(rewardAdsID);
}

void MaxAdsMgr::ShowInter() {
    engine::Log::Info("ShowInter");
    if (!IsInterReady()) return;
    if (auto* a = Analytics()) a->OnInterShowed(AdsFrom::Max);
    AdMediation::ShowInterstitial(interAdsID);
}

void MaxAdsMgr::ShowReward(std::function<void()> callback) {
    // Counted before the readiness test, so the report includes requests that find no ad to show.
    if (auto* a = Analytics()) a->OnRewardBeforeShow(AdsFrom::Max);
    // The callback belongs to the advertisement shown now; with nothing to show it is dropped, so it can
    // never be paid by some later advertisement's reward.
    if (!IsRewardReady()) {
        _onRewardFinished = nullptr;
        return;
    }
    _onRewardFinished = std::move(callback);
    AdMediation::ShowRewardedAd(rewardAdsID);
}

engine::Routine MaxAdsMgr::ReloadAfter(float delay, bool interstitial) {
    co_await engine::WaitForSeconds(delay);
    (interstitial ? _interRetryAt : _rewardRetryAt) = -1;
    // The retry time is cleared before the load, because a failure reported during the load call
    // sets a new one that must stay.
    if (interstitial)
        LoadInterstitial();
    else
        LoadRewardedAd();
}

// With a retry due at 102 and the time at 100.5 this gives 1.5. A retry that is due but not yet
// resumed gives 0, which keeps it apart from the -1 for none.
float MaxAdsMgr::InterRetryIn() const {
    return _interRetryAt < 0 ? -1 : std::max(0.0f, _interRetryAt - engine::Time::time());
}
float MaxAdsMgr::RewardRetryIn() const {
    return _rewardRetryAt < 0 ? -1 : std::max(0.0f, _rewardRetryAt - engine::Time::time());
}

void MaxAdsMgr::OnInterstitialLoadedEvent(Unit) {
    if (auto* a = Analytics()) a->OnInterLoaded(AdsFrom::Max);
    interRetray = 0;
}

void MaxAdsMgr::OnInterstitialFailedEvent(Unit, int code) {
    engine::Log::Info("[AppLovin Max] OnInterAdFailed errorCode  " + std::to_string(code));
    // The count goes up first, so a first failure at time 100 waits 2 s and sets the retry time to
    // 102.
    interRetray += 1;
    float delay = RetryDelay(interRetray);
    if (auto* a = Analytics()) a->OnInterFailed(AdsFrom::Max, std::to_string(code));
    // Stops a retry still waiting, so two delayed reloads for the same unit do not run side by
    // side.
    StopRoutine(_interRetry);
    _interRetryAt = engine::Time::time() + delay;
    _interRetry = StartRoutine(ReloadAfter(delay, true));
}

void MaxAdsMgr::InterstitialFailedToDisplayEvent(Unit, int code) {
    if (auto* a = Analytics()) a->OnInterFailedShow(AdsFrom::Max, std::to_string(code));
    LoadInterstitial();
}

void MaxAdsMgr::OnInterstitialDismissedEvent(Unit) {
    if (auto* a = Analytics()) a->OnInterClosed(AdsFrom::Max);
    LoadInterstitial();
}

void MaxAdsMgr::OnRewardedAdLoadedEvent(Unit) {
    if (auto* a = Analytics()) a->OnRewardLoaded(AdsFrom::Max);
    rewardAttemp = 0;
}

void MaxAdsMgr::OnRewardedAdFailedEvent(Unit, int code) {
    engine::Log::Info("[Applovin Max] OnRewardAdFailed " + std::to_string(code));
    rewardAttemp += 1;
    float delay = RetryDelay(rewardAttemp);
    if (auto* a = Analytics()) a->OnRewardFailedLoad(AdsFrom::Max, std::to_string(code));
    StopRoutine(_rewardRetry);
    _rewardRetryAt = engine::Time::time() + delay;
    _rewardRetry = StartRoutine(ReloadAfter(delay, false));
}

void MaxAdsMgr::OnRewardedAdFailedToDisplayEvent(Unit, int code) {
    if (auto* a = Analytics()) a->OnRewardFailedShow(AdsFrom::Max, std::to_string(code));
    _onRewardFinished = nullptr;  // nothing was watched: nothing is paid
    LoadRewardedAd();
}

void MaxAdsMgr::OnRewardedAdDisplayedEvent(Unit) {
    if (auto* a = Analytics()) a->OnRewardShowed(AdsFrom::Max);
}

void MaxAdsMgr::OnRewardedAdClickedEvent(Unit) {
    if (auto* a = Analytics()) a->OnRewardClicked(AdsFrom::Max);
}

// Relies on the reward notification coming before the close: afterwards the callback is gone.
void MaxAdsMgr::OnRewardedAdDismissedEvent(Unit) {
    if (auto* a = Analytics()) a->OnRewardSkiped(AdsFrom::Max);
    _onRewardFinished = nullptr;  // closed: whatever was earned has been paid, a skip earns nothing
    LoadRewardedAd();
}

void MaxAdsMgr::OnRewardedAdReceivedRewardEvent(Unit, const std::string&, int) {
    if (auto* a = Analytics()) a->OnRewardFinished(AdsFrom::Max);
    // One payment per advertisement shown: a repeated notification finds the callback already taken.
    auto pay = std::exchange(_onRewardFinished, nullptr);
    // The member is already empty here, so the callback may itself call ShowReward without its new
    // callback being wiped afterwards.
    if (pay) pay();
}

void MaxAdsMgr::Bind(engine::ComponentBinder<MaxAdsMgr>& /*b*/) {}
