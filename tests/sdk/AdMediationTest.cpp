// The ad-mediation stand-in: seeded loads with the configured latency, fill rate and failure codes; the
// full-screen overlay with its countdown and close button; rewards only at the end; notifications only
// between frames.
#include "app/frontend/Offscreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdMediation.h"
#include "tests/analytics/AnalyticsFixture.h"

using namespace sdk::ads;

namespace {

const std::string kUnit = "0123456789abcdef";

// Turns each advertisement event into a short text in notes, so a case can compare both the events
// and their order in one check. Failure texts carry the code.
class AdMediationTest : public test::AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        // Short times keep the frame counts small: at 60 frames a second a load takes 30 frames, a
        // rewarded advertisement 180 and an interstitial 120.
        Set("ad_mediation.load_latency", "0.5");
        Set("ad_mediation.rewarded_seconds", "3");
        Set("ad_mediation.interstitial_seconds", "2");
        Listen();
    }
    // Kept apart from SetUp because a reboot drops the handlers and a case then has to add them
    // again.
    void Listen() {
        auto& ev = AdMediation::events();
        ev.interstitialLoaded.Add([this](const std::string&) { Note("inter loaded"); });
        ev.interstitialLoadFailed.Add(
            [this](const std::string&, int c) { Note("inter failed " + std::to_string(c)); });
        ev.interstitialDisplayed.Add([this](const std::string&) { Note("inter displayed"); });
        ev.interstitialDisplayFailed.Add(
            [this](const std::string&, int c) { Note("inter display failed " + std::to_string(c)); });
        ev.interstitialClicked.Add([this](const std::string&) { Note("inter clicked"); });
        ev.interstitialHidden.Add([this](const std::string&) { Note("inter hidden"); });
        ev.rewardedLoaded.Add([this](const std::string&) { Note("reward loaded"); });
        ev.rewardedDisplayed.Add([this](const std::string&) { Note("reward displayed"); });
        ev.rewardedHidden.Add([this](const std::string&) { Note("reward hidden"); });
        ev.rewardedReceivedReward.Add(
            [this](const std::string&, const std::string&, int) { Note("reward earned"); });
    }
    void TearDown() override {
        // The setting is static, so it is switched back here, before the next case can inherit it.
        AdMediation::SetWatchedByPlayer(false);
        AnalyticsFixture::TearDown();
    }
    void Note(const std::string& what) {
        // The checking happens as an event arrives, so any case that adds a FrameWatch tests the
        // timing of all its notifications.
        EXPECT_FALSE(insideFrame) << what << " arrived inside a frame's components";
        notes.push_back(what);
    }
    // A component that flags the part of the frame where game components run.
    struct FrameWatch : engine::Component {
        // Must be set before the first frame, since Start already writes through it. The fixture
        // owns itself; this is only a pointer back.
        AdMediationTest* test = nullptr;
        void Start() override { test->insideFrame = false; }
        // The flag is up from this Update until LateUpdate, so an event raised in between is
        // caught.
        void Update() override { test->insideFrame = true; }
        void LateUpdate() override { test->insideFrame = false; }
    };
    void LoadBoth() {
        AdMediation::LoadInterstitial(kUnit);
        AdMediation::LoadRewardedAd(kUnit);
        // Waiting for the rewarded one is enough: the interstitial was requested first with the
        // same latency. A failed ASSERT leaves only this helper, and the calling test carries on.
        ASSERT_TRUE(StepUntil([] { return AdMediation::IsRewardedAdReady(kUnit); }));
    }
    engine::Ref<engine::GameObject> Find(const std::string& name) { return engine::GameObject::Find(name); }

    std::vector<std::string> notes;
    bool insideFrame = false;
};

TEST_F(AdMediationTest, LoadsTakeTheirLatencyAndNotifyBetweenFrames) {
    Make("watch")->AddComponent<FrameWatch>()->test = this;
    AdMediation::LoadInterstitial(kUnit);
    EXPECT_EQ(AdMediation::StateOf(AdKind::Interstitial, kUnit), AdState::Loading);
    // 29 frames are 0.483 s, just short of the 0.5 s latency; the two after them make 0.517 s.
    Step(29);  // 0.48 s
    EXPECT_TRUE(notes.empty());
    Step(2);
    EXPECT_EQ(notes, std::vector<std::string>{"inter loaded"});
    EXPECT_TRUE(AdMediation::IsInterstitialReady(kUnit));
    // A repeated request for a loaded advertisement is dropped, so a further second brings no
    // second event.
    AdMediation::LoadInterstitial(kUnit);  // already loaded: nothing more
    Step(60);
    EXPECT_EQ(notes.size(), 1u);
}

TEST_F(AdMediationTest, FillRateAndFailureCodesAreSeededDraws) {
    Set("ad_mediation.fill_percent", "50");
    // The list is split at commas, accepts a space after one and allows negative codes.
    Set("ad_mediation.failure_codes", "204, -1009");
    auto run = [&] {
        notes.clear();
        for (int i = 0; i < 12; ++i) {
            AdMediation::LoadInterstitial(kUnit);
            // 40 frames are 0.67 s, so each load has ended one way or the other before its result
            // is looked at.
            Step(40);
            if (AdMediation::IsInterstitialReady(kUnit)) {
                // A filled advertisement has to be shown and closed before the next round. While
                // it stayed loaded, further loads would do nothing and the total would fall short
                // of 12.
                AdMediation::ShowInterstitial(kUnit);
                Step();
                AdMediation::CloseShowing();
                Step(2);
            }
        }
        return notes;
    };
    auto first = run();
    // Rebooting starts the seeded draws over. The whole list of notes must then repeat, failure
    // codes and order included.
    Reboot();
    Listen();
    auto second = run();
    EXPECT_EQ(first, second);
    int filled = 0, codes204 = 0, codes1009 = 0;
    for (auto& n : first) {
        filled += n == "inter loaded";
        codes204 += n == "inter failed 204";
        codes1009 += n == "inter failed -1009";
    }
    // Each of the 12 loads ends in exactly one fill or one of the two configured failures.
    EXPECT_EQ(filled + codes204 + codes1009, 12);
    EXPECT_GT(filled, 0);
    EXPECT_GT(codes204 + codes1009, 0);
}

TEST_F(AdMediationTest, TheOverlayCoversTheScreenCountsDownAndThenOffersTheClose) {
    // With a player watching, the overlay stays after the countdown until its button is pressed.
    AdMediation::SetWatchedByPlayer(true);
    LoadBoth();
    frontend::Offscreen shot(engine());
    AdMediation::ShowRewardedAd(kUnit);
    shot.RenderNextFrame();
    Step();
    auto overlay = Find("AdOverlay");
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->GetComponent<engine::Canvas>()->sortingOrder, 32000);
    ASSERT_TRUE(Find("Ad"));
    EXPECT_EQ(Find("Countdown")->GetComponent<engine::Text>()->text, "3");
    EXPECT_FALSE(Find("Close"));  // not before the countdown ends
    // The panel covers the whole screen: its dark colour at the corners and the centre.
    const auto& frame = shot.frame();
    // The mask drops the top byte so that only colour is compared. width - 3 lies as far from the
    // right edge as 2 does from the left.
    for (auto [x, y] :
         {std::pair{2, 2}, std::pair{frame.width - 3, 2}, std::pair{frame.width / 2, frame.height / 3}})
        EXPECT_EQ(frame.At(x, y) & 0xFFFFFF, frame.At(2, 2) & 0xFFFFFF) << x << "," << y;
    EXPECT_LT((frame.At(2, 2) >> 16 & 0xFF), 0x30u);

    Step(60);
    // The remaining time is rounded up: about 62 frames have passed, 1.03 s, and the 1.97 s left
    // read as 2.
    EXPECT_EQ(Find("Countdown")->GetComponent<engine::Text>()->text, "2");
    // Together with the frames before, this makes about 187, or 3.1 s, just past the 3 s
    // countdown.
    Step(125);
    EXPECT_TRUE(Find("Close"));
    EXPECT_EQ(Find("Countdown")->GetComponent<engine::Text>()->text, "Reward earned");
    EXPECT_EQ(notes, (std::vector<std::string>{"inter loaded", "reward loaded", "reward displayed",
                                               "reward earned"}));
    // Ten more seconds show that no timer closes the overlay.
    Step(600);  // watched by the player: it waits for the close button
    EXPECT_TRUE(AdMediation::IsShowing());

    // A real click on the close button, at the top right of the screen.
    engine::ScriptedInput input;
    // Pointer positions count upwards from the bottom, so height - 70 is 70 pixels below the top
    // edge.
    input.Click(1, {static_cast<float>(engine::Screen::width() - 70),
                    static_cast<float>(engine::Screen::height() - 70)});
    Step(4);
    EXPECT_FALSE(AdMediation::IsShowing());
    EXPECT_FALSE(Find("AdOverlay"));
    EXPECT_EQ(notes.back(), "reward hidden");
    // A shown advertisement is used up, so another load is needed before the next show.
    EXPECT_EQ(AdMediation::StateOf(AdKind::Rewarded, kUnit), AdState::Idle);
}

TEST_F(AdMediationTest, HeadlessAnAdvertisementWatchesItselfUnlessClosed) {
    LoadBoth();
    AdMediation::ShowInterstitial(kUnit);
    Step();
    // A click is reported but does not close the advertisement, which runs on to its end.
    AdMediation::ClickShowing();
    ASSERT_TRUE(StepUntil([] { return !AdMediation::IsShowing(); }));
    Step();
    // 0.5 s of loading and 2 s of showing make at least 2.5 s.
    EXPECT_GE(engine::Time::unscaledTime(), 2.5f);
    EXPECT_EQ(notes, (std::vector<std::string>{"inter loaded", "reward loaded", "inter displayed",
                                               "inter clicked", "inter hidden"}));

    // Closed early, a rewarded advertisement earns nothing.
    notes.clear();
    AdMediation::ShowRewardedAd(kUnit);
    // One second of the three has been watched when the advertisement is closed.
    Step(60);
    AdMediation::CloseShowing();
    // Five more seconds leave room for a late reward, which must not come.
    Step(300);
    EXPECT_EQ(notes, (std::vector<std::string>{"reward displayed", "reward hidden"}));
}

TEST_F(AdMediationTest, ShowingWhatIsNotReadyOrWhileAnotherShowsFailsToDisplay) {
    AdMediation::ShowInterstitial(kUnit);
    // Even an immediate refusal is delivered as an event between frames, so one frame has to pass
    // before notes can be read.
    Step();
    EXPECT_EQ(notes, std::vector<std::string>{"inter display failed " + std::to_string(kErrorNotReady)});
    LoadBoth();
    notes.clear();
    AdMediation::ShowRewardedAd(kUnit);
    // The interstitial is loaded, so the refusal comes only from the rewarded one, which counts as
    // showing from the call on.
    AdMediation::ShowInterstitial(kUnit);
    Step();
    EXPECT_EQ(notes,
              (std::vector<std::string>{"reward displayed",
                                        "inter display failed " + std::to_string(kErrorAlreadyShowing)}));
}

TEST_F(AdMediationTest, WithoutNetworkLoadsFail) {
    engine::Application::OverrideReachability(engine::NetworkReachability::NotReachable);
    AdMediation::LoadInterstitial(kUnit);
    Step(60);
    EXPECT_EQ(notes, std::vector<std::string>{"inter failed " + std::to_string(kErrorNoNetwork)});
    // A failed load returns to Idle rather than staying at Loading, so the unit can be requested
    // again.
    EXPECT_EQ(AdMediation::StateOf(AdKind::Interstitial, kUnit), AdState::Idle);
}

TEST_F(AdMediationTest, TheCountdownRunsWhileTheGameIsPaused) {
    LoadBoth();
    // Scaled time now stands still, so the countdown can finish only if it runs on unscaled time.
    engine::Time::SetTimeScale(0);
    AdMediation::ShowRewardedAd(kUnit);
    // 240 frames are 4 s, enough for the 3 s countdown and the automatic close.
    Step(4 * 60);
    EXPECT_FALSE(AdMediation::IsShowing());
    EXPECT_EQ(notes.back(), "reward hidden");
    // The reward is reported before the hidden event, so a handler for the latter can already know
    // whether one was earned.
    EXPECT_EQ(notes[notes.size() - 2], "reward earned");
}

}  // namespace
