/*
 * Gates interstitial and rewarded ads and reports ad events to analytics. Awake publishes the
 * instance in current, and Start sets up the mediation SDK and the shared MaxAdsMgr adapter,
 * without which no ad is shown. ShowInterEvery30s and ShowInterEvery3Times pace the calls to
 * ShowInter, and a rewarded ad moves the same lastShowInterTime. The Lion and Admob handlers work
 * apart from that path: they tell AnalyzeMgr what happened and, after an interstitial closes or
 * fails, issue the next request.
 */
#include "ads/AdsMgr.h"

#include <exception>

#include "ads/DeveloperOverlay.h"
#include "ads/MaxAdsMgr.h"
#include "analytics/AnalyzeMgr.h"
#include "engine/core/ComponentBinder.h"
#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "sdk/ads/AdMediation.h"

using sdk::ads::AdMediation;

engine::Ref<AdsMgr> AdsMgr::current;
engine::Ref<MaxAdsMgr> AdsMgr::_maxAdsMgr;

namespace {
AnalyzeMgr* Analytics() {
    return AnalyzeMgr::current ? AnalyzeMgr::current.get() : nullptr;
}
}  // namespace

bool AdsMgr::HasNetwork() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

void AdsMgr::Awake() {
    // The function-local static adds the hook once however often Awake runs; the comma expression
    // gives it the value true.
    static const bool hooked = (engine::Engine::AddResetHook([] {
                                    current = nullptr;
                                    _maxAdsMgr = nullptr;
                                }),
                                true);
    (void)hooked;
    current = this;
}

void AdsMgr::Start() {
    if (_maxAdsMgr) return;  // the SDK and the adapter start once per run
    // The template may already hold the adapter; otherwise it joins this object now.
    _maxAdsMgr = gameObject()->GetComponent<MaxAdsMgr>();
    if (!_maxAdsMgr) _maxAdsMgr = gameObject()->AddComponent<MaxAdsMgr>();
    // The handler is added before InitializeSdk so that an early initialised event is not missed.
    AdMediation::events().sdkInitialized.Add(&AdsMgr::OnSdkInitialized);
    AdMediation::SetSdkKey(engine::Config::Get("ad_mediation.sdk_key"));
    AdMediation::InitializeSdk();
    _maxAdsMgr->InitializeInterstitialAds();
    _maxAdsMgr->InitializeRewardedAds();
    DeveloperOverlay::Open();
}

void AdsMgr::ShowInterEvery30s() {
    float now = engine::Time::time();
    if (now <= lastShowInterTime + ADS_INTERVAL) return;
    // The time is stamped before ShowInter, so an attempt with no ad ready still restarts the
    // interval.
    lastShowInterTime = now;
    ShowInter();
}

void AdsMgr::ShowInterEvery3Times() {
    engine::Log::Info("Show interr");
    // Counter values 0, 3 and 6 attempt an ad; the counter advances whether or not one is shown.
    if (showInterTime % 3 == 0) ShowInter();
    showInterTime += 1;
}

void AdsMgr::ShowInter() {
    engine::Log::Info("Show inter");
    if (!HasNetwork() || !_maxAdsMgr || !_maxAdsMgr->IsInterReady()) return;
    if (engine::Settings::GetInt(INTER_FIRST_SHOWED, 0) != 0) {
        _maxAdsMgr->ShowInter();
        return;
    }
    // The first ready ad is passed over: the flag is saved and nothing is shown. Setting the time
    // to -ADS_INTERVAL makes the limit in ShowInterEvery30s 0, so its next call at a time above 0
    // goes through.
    engine::Settings::SetInt(INTER_FIRST_SHOWED, 1);
    lastShowInterTime = -ADS_INTERVAL;
}

// True means the ad was handed to the adapter; it does not say that the callback has run.
bool AdsMgr::ShowRewardAds(std::function<void()> callback) {
    if (!HasNetwork()) return false;
    try {
        if (_maxAdsMgr && _maxAdsMgr->IsRewardReady()) {
            _maxAdsMgr->ShowReward(std::move(callback));
            // A rewarded ad counts for the pacing too, so ShowInterEvery30s waits a full interval
            // after it.
            lastShowInterTime = engine::Time::time();
            return true;
        }
        _onRewardFinished = nullptr;
        return false;
    } catch (const std::exception&) {
        if (auto* a = Analytics()) a->OnRewardError();
        return false;
    }
}

bool AdsMgr::IsInterReady() const {
    return HasNetwork() && _maxAdsMgr && _maxAdsMgr->IsInterReady();
}
bool AdsMgr::hasRewardReady() const {
    return HasNetwork() && _maxAdsMgr && _maxAdsMgr->IsRewardReady();
}

// Reports the request to analytics; no ad is loaded here.
void AdsMgr::RequestLionInter() {
    if (HasNetwork())
        if (auto* a = Analytics()) a->OnInterRequest(AdsFrom::Lion);
}
void AdsMgr::RequestAdmobInter() {
    if (HasNetwork())
        if (auto* a = Analytics()) a->OnInterRequest(AdsFrom::Admob);
}
void AdsMgr::DelayRequestLionInter() {
    // The reference is tested when the delayed call comes, as the component may be gone by then.
    DelayCallFunc(INTER, 5, [self = engine::Ref<AdsMgr>(this)] {
        if (self) self->RequestLionInter();
    });
}
void AdsMgr::DelayRequestAdmobInterstitial() {
    DelayCallFunc(INTER, 5, [self = engine::Ref<AdsMgr>(this)] {
        if (self) self->RequestAdmobInter();
    });
}
// A Lion failure hands over to a delayed Admob request, whereas a close requests Lion again at
// once. Message "timeout" with code 3 is reported as "timeout___3".
void AdsMgr::OnLionInterFailed(const std::string& message, int code) {
    if (auto* a = Analytics()) a->OnInterFailed(AdsFrom::Lion, message + "___" + std::to_string(code));
    DelayRequestAdmobInterstitial();
}
void AdsMgr::OnLionInterClosed(const std::string&) {
    if (auto* a = Analytics()) a->OnInterClosed(AdsFrom::Lion);
    RequestLionInter();
}
void AdsMgr::OnLionInterClicked(const std::string&) {
    if (auto* a = Analytics()) a->OnInterClicked(AdsFrom::Lion);
}
void AdsMgr::OnLionInterShow(const std::string&) {
    if (auto* a = Analytics()) a->OnInterShowed(AdsFrom::Lion);
}
void AdsMgr::HandleOnAdClosed() {
    if (auto* a = Analytics()) a->OnInterClosed(AdsFrom::Admob);
    RequestAdmobInter();
}
void AdsMgr::HandleOnAdLeavingApplication() {
    if (auto* a = Analytics()) a->OnInterClicked(AdsFrom::Admob);
}
void AdsMgr::HandleOnInterAdOpened() {
    if (auto* a = Analytics()) a->OnInterShowed(AdsFrom::Admob);
}
// Analytics receives the close of a rewarded ad as a skip.
void AdsMgr::HandleRewardedAdClosed() {
    if (auto* a = Analytics()) a->OnRewardSkiped(AdsFrom::Admob);
}
void AdsMgr::HandleRewardedAdLoaded() {
    if (auto* a = Analytics()) a->OnRewardLoaded(AdsFrom::Admob);
}

void AdsMgr::Bind(engine::ComponentBinder<AdsMgr>& /*b*/) {}
