// The rewarded flow: the callback runs once, only when the advertisement was watched to the end; a skip,
// a failed display and a repeated reward notification pay nothing; load failures retry after 2, 4, 8 ...
// 64 s; every notification is reported with the source Max.
#include "ads/DeveloperOverlay.h"
#include "engine/platform/ScriptedInput.h"
#include "tests/ads/AdsTestSupport.h"

using sdk::ads::AdMediation;

namespace {

class RewardFlowTest : public test::AdsFixture {};

TEST_F(RewardFlowTest, PaysOnceWhenWatchedToTheEnd) {
    AdsMgr& ads = StartAds();
    ASSERT_TRUE(WaitRewardReady());
    int paid = 0;
    ASSERT_TRUE(ads.ShowRewardAds([&] { ++paid; }));
    Wait(9);
    EXPECT_TRUE(AdMediation::IsShowing());
    EXPECT_EQ(paid, 0);  // not before the end
    ASSERT_TRUE(WaitNotShowing());
    EXPECT_EQ(paid, 1);
    std::vector<std::string> ad;
    for (auto& name : TrackedNames())
        if (name.starts_with("reward") || name == "BEFORE_SHOW_REWARD") ad.push_back(name);
    EXPECT_EQ(ad, (std::vector<std::string>{"reward_request", "reward_loaded", "BEFORE_SHOW_REWARD",
                                            "reward_showed", "reward_finished", "reward_skiped",
                                            "reward_request"}));
    for (auto& p : Tracked("reward_finished")) EXPECT_EQ(p["from"], "Max");

    // The same advertisement's reward notification arriving again pays nothing more.
    AdMediation::events().rewardedReceivedReward.Invoke(Adapter().rewardAdsID, "coins", 1);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(Count("reward_finished"), 2);
}

TEST_F(RewardFlowTest, ClosingEarlyIsASkipAndPaysNothing) {
    AdsMgr& ads = StartAds();
    ASSERT_TRUE(WaitRewardReady());
    bool paid = false;
    ASSERT_TRUE(ads.ShowRewardAds([&] { paid = true; }));
    Wait(3);
    AdMediation::CloseShowing();
    Wait(20);
    EXPECT_FALSE(paid);
    EXPECT_EQ(Count("reward_finished"), 0);
    EXPECT_EQ(Count("reward_skiped"), 1);
    EXPECT_TRUE(ads.hasRewardReady());  // reloaded at once
    // A reward notification for some later advertisement does not pay the skipped one's callback.
    AdMediation::events().rewardedReceivedReward.Invoke(Adapter().rewardAdsID, "coins", 1);
    EXPECT_FALSE(paid);
}

TEST_F(RewardFlowTest, AFailedDisplayNeverRunsTheCallback) {
    Set("ad_mediation.display_fail_percent", "100");
    Set("ad_mediation.display_failure_code", "-5601");
    AdsMgr& ads = StartAds();
    ASSERT_TRUE(WaitRewardReady());
    bool paid = false;
    EXPECT_TRUE(ads.ShowRewardAds([&] { paid = true; }));  // it was ready when asked
    Wait(1);
    auto failed = Tracked("reward_failed_show");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0]["error"], "-5601");
    EXPECT_EQ(Count("reward_request"), 2);  // reloaded at once
    AdMediation::events().rewardedReceivedReward.Invoke(Adapter().rewardAdsID, "coins", 1);
    Wait(15);
    EXPECT_FALSE(paid);
}

TEST_F(RewardFlowTest, NothingReadyMeansFalseAndNoCallback) {
    Set("ad_mediation.fill_percent", "0");
    AdsMgr& ads = StartAds();
    Wait(1);
    bool paid = false;
    EXPECT_FALSE(ads.ShowRewardAds([&] { paid = true; }));
    AdMediation::events().rewardedReceivedReward.Invoke(Adapter().rewardAdsID, "coins", 1);
    EXPECT_FALSE(paid);
}

TEST_F(RewardFlowTest, LoadFailuresRetryAfterGrowingDelaysAndASuccessResets) {
    Set("ad_mediation.fill_percent", "0");
    Set("ad_mediation.failure_codes", "204");
    StartAds();
    MaxAdsMgr& max = Adapter();
    // Each failure waits 2^min(6, n) seconds before the next load.
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(StepUntil([&] { return max.interRetray == n; }, 100 * 60));
        EXPECT_FLOAT_EQ(max.InterRetryIn(), MaxAdsMgr::RetryDelay(n));
        EXPECT_FLOAT_EQ(MaxAdsMgr::RetryDelay(n), n >= 6 ? 64.0f : static_cast<float>(1 << n));
        int requests = Count("inter_request");
        Wait(MaxAdsMgr::RetryDelay(n) - 0.1f);
        EXPECT_EQ(Count("inter_request"), requests);
        Wait(0.2f);
        EXPECT_EQ(Count("inter_request"), requests + 1);
    }
    EXPECT_TRUE(Logged("[AppLovin Max] OnInterAdFailed errorCode  204"));
    EXPECT_TRUE(Logged("[Applovin Max] OnRewardAdFailed 204"));
    EXPECT_EQ(Tracked("inter_failed")[0]["adsError"], "204");
    EXPECT_EQ(Tracked("reward_failed")[0]["error"], "204");

    engine().deployment().Set("ad_mediation.fill_percent", "100");
    ASSERT_TRUE(WaitInterReady(70 * 60));  // the next retry, at most 64 s away
    EXPECT_EQ(max.interRetray, 0);
    EXPECT_LT(max.InterRetryIn(), 0);
    // A display failure reloads at once; that load fails, and the wait starts again at 2 s.
    engine().deployment().Set("ad_mediation.fill_percent", "0");
    engine().deployment().Set("ad_mediation.display_fail_percent", "100");
    int requests = Count("inter_request");
    max.ShowInter();
    Step(2);
    EXPECT_EQ(Tracked("inter_failed_show").size(), 1u);
    EXPECT_EQ(Count("inter_request"), requests + 1);
    ASSERT_TRUE(StepUntil([&] { return max.interRetray == 1; }, 600));
    EXPECT_FLOAT_EQ(max.InterRetryIn(), 2.0f);
}

TEST_F(RewardFlowTest, TheDeveloperOverlayTogglesWithF1AndShowsTheAdStates) {
    Set("ad_mediation.fill_percent", "0");
    StartAds();
    auto overlay = DeveloperOverlay::Open();
    EXPECT_FALSE(overlay->visible());
    engine::ScriptedInput keys;
    keys.Key(1, engine::KeyCode::F1);
    Wait(1);
    EXPECT_TRUE(overlay->visible());
    std::string text = overlay->Describe();
    EXPECT_NE(text.find("interstitial: retry delay"), std::string::npos) << text;
    // The frame: every step of this test is 1/60 s.
    EXPECT_NE(text.find("last 16.7 ms, average 16.7 ms, worst 16.7 ms\n60 fps"), std::string::npos) << text;
    EXPECT_NE(text.find("renderer: software"), std::string::npos) << text;
    EXPECT_NE(text.find("track inter_failed"), std::string::npos) << text;
    EXPECT_NE(text.find("group_key = group_"), std::string::npos) << text;
    keys.Key(80, engine::KeyCode::F1);
    Wait(1);
    EXPECT_FALSE(overlay->visible());
}

TEST(DeveloperOverlayFrames, AStutterShowsAsTheWorstFrameOfTheLastSecond) {
    std::deque<std::pair<float, float>> frames = {
        {0.1f, 0.016f}, {0.2f, 0.016f}, {0.3f, 0.1f}, {0.4f, 0.016f}};
    const std::string text = DeveloperOverlay::DescribeFrames(frames);
    EXPECT_NE(text.find("last 16.0 ms, average 37.0 ms, worst 100.0 ms\n27 fps"), std::string::npos) << text;
}

}  // namespace
