#pragma once
// The advertising tests' fixture: the game manager's object with AnalyzeMgr and AdsMgr (which adds the
// adapter), the ad-mediation stand-in set to quick loads, and helpers that wait for its states.
#include "ads/AdsMgr.h"
#include "ads/MaxAdsMgr.h"
#include "analytics/AnalyzeMgr.h"
#include "engine/core/Time.h"
#include "sdk/ads/AdMediation.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace test {

class AdsFixture : public AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        Set("ad_mediation.init_delay", "0.2");
        Set("ad_mediation.load_latency", "0.5");
        Set("ad_mediation.interstitial_seconds", "5");
        Set("ad_mediation.rewarded_seconds", "10");
    }
    // The managers as the game's template places them, started.
    AdsMgr& StartAds() {
        auto go = Make("InitMgr");
        go->AddComponent<AnalyzeMgr>();
        auto ads = go->AddComponent<AdsMgr>();
        Step();
        return *ads;
    }
    MaxAdsMgr& Adapter() { return *AdsMgr::_maxAdsMgr; }
    bool WaitInterReady(int maxFrames = 3600) {
        return StepUntil([] { return AdsMgr::current->IsInterReady(); }, maxFrames);
    }
    bool WaitRewardReady() {
        return StepUntil([] { return AdsMgr::current->hasRewardReady(); });
    }
    // Until the advertisement has closed and its notifications (the next frame's) have arrived.
    bool WaitNotShowing(int maxFrames = 1200) {
        bool closed = StepUntil([] { return !sdk::ads::AdMediation::IsShowing(); }, maxFrames);
        Step();
        return closed;
    }
    // Runs game time forward by `seconds`.
    void Wait(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }
    int Count(const std::string& event) const { return static_cast<int>(Tracked(event).size()); }
};

}  // namespace test
