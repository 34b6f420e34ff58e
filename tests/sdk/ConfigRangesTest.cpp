// Deployment times that would hold the game for ever (1e30 seconds, infinity, not a number) are refused
// with one warning each, and the stand-in goes on with its default.
#include <functional>

#include "sdk/ads/AdMediation.h"
#include "sdk/attribution/AttributionSdk.h"
#include "sdk/social/SocialSdk.h"
#include "tests/analytics/AnalyticsFixture.h"

using sdk::ads::AdMediation;

namespace {

const std::string kUnit = "0123456789abcdef";

class ConfigRangesTest : public test::AnalyticsFixture {};

TEST_F(ConfigRangesTest, EndlessTimesGiveTheDefaultWithOneWarning) {
    struct Case {
        const char* key;
        const char* value;
        const char* warning;
        // Starts what reads the setting; then the default's seconds (plus a frame) must see it done.
        std::function<void()> start;
        std::function<bool()> done;
        int framesOfDefault;
        const char* normal;  // the default file's value, for the cases after this one
    };
    const Case cases[] = {
        {"ad_mediation.init_delay", "1e30", "is out of range (0 to 3600); using 1",
         [] { AdMediation::InitializeSdk(); }, [] { return AdMediation::IsInitialized(); }, 61, "1.0"},
        {"ad_mediation.load_latency", "inf", "is out of range (0 to 3600); using 1.5",
         [] { AdMediation::LoadRewardedAd(kUnit); }, [] { return AdMediation::IsRewardedAdReady(kUnit); }, 91,
         "1.5"},
        {"ad_mediation.rewarded_seconds", "1e30", "is out of range (0 to 3600); using 10",
         [] { AdMediation::ShowRewardedAd(kUnit); }, [] { return !AdMediation::IsShowing(); }, 601, "10"},
        {"ad_mediation.interstitial_seconds", "nan", "is not a number; using 5",
         [] { AdMediation::ShowInterstitial(kUnit); }, [] { return !AdMediation::IsShowing(); }, 301, "5"},
        {"social.init_delay", "1e30", "is out of range (0 to 3600); using 0.2",
         [] { sdk::social::SocialSdk::Init([] {}, [](bool) {}); },
         [] { return sdk::social::SocialSdk::IsInitialized(); }, 13, "0.2"},
        {"attribution.report_delay", "1e30", "is out of range (-1.79769e+308 to 3600); using -1",
         [] {
             sdk::attribution::AttributionSdk::start(sdk::attribution::AttributionConfig(
                 "abcdefghijkl", sdk::attribution::AttributionEnvironment::Sandbox, false));
         },
         [] { return sdk::attribution::AttributionSdk::isStarted(); }, 1, "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Set(c.key, c.value);
        Reboot();
        AdMediation::SetWatchedByPlayer(false);
        if (std::string(c.key).find("_seconds") != std::string::npos) {
            // An advertisement to show first (loaded with the normal latency).
            AdMediation::LoadRewardedAd(kUnit);
            AdMediation::LoadInterstitial(kUnit);
            ASSERT_TRUE(StepUntil([] {
                return AdMediation::IsRewardedAdReady(kUnit) && AdMediation::IsInterstitialReady(kUnit);
            }));
        }
        ClearLog();
        c.start();
        Step(c.framesOfDefault);
        EXPECT_TRUE(c.done());
        EXPECT_EQ(CountLogged(std::string("config: ") + c.key + " = " + c.value + " " + c.warning), 1);
        Set(c.key, c.normal);
    }
}

}  // namespace
