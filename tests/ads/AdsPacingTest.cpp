// Interstitial pacing over the ad-mediation stand-in: one chance per 30 s of game time, the first ready
// chance of an installation passed over (and stored), none without network, none within 30 s after a
// rewarded advertisement, and none while the game clock stands still.
#include "engine/core/Settings.h"
#include "tests/ads/AdsTestSupport.h"

namespace {

class AdsPacingTest : public test::AdsFixture {};

TEST_F(AdsPacingTest, OneChancePer30sAndTheFirstReadyOneIsPassedOver) {
    AdsMgr& ads = StartAds();
    ASSERT_TRUE(WaitInterReady());
    ads.ShowInterEvery30s();
    EXPECT_EQ(engine::Settings::GetInt("inter_first_showed"), 1);
    Step();
    EXPECT_FALSE(sdk::ads::AdMediation::IsShowing());
    EXPECT_EQ(Count("inter_showed"), 0);

    Wait(1);
    ads.ShowInterEvery30s();  // the passed-over chance does not hold this one back
    Step();
    EXPECT_TRUE(sdk::ads::AdMediation::IsShowing());
    EXPECT_EQ(Count("inter_showed"), 1);
    ASSERT_TRUE(WaitNotShowing());
    ASSERT_TRUE(WaitInterReady());
    float shownAt = ads.lastShowInterTime;

    Wait(10);
    int logged = CountExact("Show inter");
    ads.ShowInterEvery30s();
    EXPECT_EQ(CountExact("Show inter"), logged);  // within 30 s: nothing at all

    Wait(31 - (engine::Time::time() - shownAt));
    ads.ShowInterEvery30s();
    Step();
    EXPECT_EQ(Count("inter_showed"), 2);

    // The stored rule holds across restarts: the next installation start shows at its first chance.
    Reboot();
    AdsMgr& again = StartAds();
    ASSERT_TRUE(WaitInterReady());
    again.ShowInterEvery30s();
    Step();
    EXPECT_TRUE(sdk::ads::AdMediation::IsShowing());
}

TEST_F(AdsPacingTest, AChanceWithNothingReadyKeepsTheFirstTimeRuleButIsUsedUp) {
    Set("ad_mediation.load_latency", "20");
    AdsMgr& ads = StartAds();
    ads.ShowInterEvery30s();
    EXPECT_EQ(engine::Settings::GetInt("inter_first_showed"), 0);
    ASSERT_TRUE(WaitInterReady());
    ads.ShowInterEvery30s();  // 20 s later: still inside the 30 s of the used chance
    EXPECT_EQ(engine::Settings::GetInt("inter_first_showed"), 0);
    Wait(11);
    ads.ShowInterEvery30s();
    EXPECT_EQ(engine::Settings::GetInt("inter_first_showed"), 1);
    Step();
    EXPECT_FALSE(sdk::ads::AdMediation::IsShowing());
}

TEST_F(AdsPacingTest, NoNetworkNoAdvertisement) {
    AdsMgr& ads = StartAds();
    ASSERT_TRUE(WaitInterReady());
    ASSERT_TRUE(WaitRewardReady());
    engine::Application::OverrideReachability(engine::NetworkReachability::NotReachable);
    ads.ShowInterEvery30s();
    EXPECT_EQ(CountExact("Show inter"), 1);
    EXPECT_EQ(engine::Settings::GetInt("inter_first_showed"), 0);
    bool paid = false;
    EXPECT_FALSE(ads.ShowRewardAds([&] { paid = true; }));
    Wait(15);
    EXPECT_FALSE(paid);
    EXPECT_EQ(Count("BEFORE_SHOW_REWARD"), 0);  // the adapter was never asked
    EXPECT_FALSE(sdk::ads::AdMediation::IsShowing());
}

TEST_F(AdsPacingTest, NoInterstitialWithin30sAfterARewardedAdvertisement) {
    engine::Settings::SetInt("inter_first_showed", 1);
    AdsMgr& ads = StartAds();
    ASSERT_TRUE(WaitInterReady());
    ASSERT_TRUE(WaitRewardReady());
    ASSERT_TRUE(ads.ShowRewardAds([] {}));
    float rewardAt = engine::Time::time();
    ASSERT_TRUE(WaitNotShowing());
    ads.ShowInterEvery30s();
    Wait(29 - (engine::Time::time() - rewardAt));
    ads.ShowInterEvery30s();
    Step();
    EXPECT_EQ(Count("inter_showed"), 0);
    Wait(2);
    ads.ShowInterEvery30s();
    Step();
    EXPECT_EQ(Count("inter_showed"), 1);
}

TEST_F(AdsPacingTest, APausedGameClockPassesNoInterval) {
    engine::Settings::SetInt("inter_first_showed", 1);
    AdsMgr& ads = StartAds();
    ASSERT_TRUE(WaitInterReady());
    ads.ShowInterEvery30s();
    ASSERT_TRUE(WaitNotShowing());  // the advertisement itself runs in unscaled time
    ASSERT_TRUE(WaitInterReady());
    engine::Time::SetTimeScale(0);
    Wait(60);  // a minute of real time, no game time
    ads.ShowInterEvery30s();
    Step();
    EXPECT_EQ(Count("inter_showed"), 1);
    engine::Time::SetTimeScale(1);
    Wait(31);
    ads.ShowInterEvery30s();
    Step();
    EXPECT_EQ(Count("inter_showed"), 2);
}

TEST_F(AdsPacingTest, EveryThirdCallTries) {
    AdsMgr& ads = StartAds();
    for (int i = 0; i < 7; ++i) ads.ShowInterEvery3Times();
    EXPECT_EQ(CountExact("Show interr"), 7);
    EXPECT_EQ(CountExact("Show inter"), 2);  // calls 3 and 6
    EXPECT_EQ(ads.showInterTime, 8);
}

TEST_F(AdsPacingTest, DelayedCallsKeepOnlyTheLatestPerKey) {
    AdsMgr& ads = StartAds();
    std::vector<int> ran;
    for (int n : {1, 2, 3}) {
        ads.DelayCallFunc("INTER", 5, [&ran, n] { ran.push_back(n); });
        Wait(1);
    }
    ads.DelayCallFunc("REWARD", 1, [&ran] { ran.push_back(10); });
    Wait(6);
    EXPECT_EQ(ran, (std::vector<int>{10, 3}));
}

}  // namespace
