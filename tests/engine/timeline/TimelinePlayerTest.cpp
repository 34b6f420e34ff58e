// Playback of timelines frame by frame: play, pause, stop, rewind and replay, the wrap modes at the end,
// markers, and the order of a Play() against the player's own Update.
#include <gmock/gmock.h>

#include "engine/core/ComponentBinder.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/timeline/TimelineTracks.h"
#include "engine/timeline/TimelineTypes.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

constexpr float kDt = 0.25f;

// Notes every message it receives, with the frame.
class Receiver : public Component {
public:
    std::vector<std::string> got;
    std::function<void()> onHit;
    void Hit() {
        got.push_back("Hit@" + std::to_string(Time::frameCount()));
        if (onHit) onHit();
    }
    void Other() { got.push_back("Other@" + std::to_string(Time::frameCount())); }
    static void Bind(ComponentBinder<Receiver>& b) {
        b.Message("Hit", &Receiver::Hit);
        b.Message("Other", &Receiver::Other);
    }
};

class TimelinePlayerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterTimelineTypes();
        ComponentTypes::Register<Receiver>("Receiver");
        hero = Make("Hero");
        receiver = hero->AddComponent<Receiver>();
        player = Make("Director")->AddComponent<TimelinePlayer>();
        player->playOnAwake = false;
        auto& move = player->timeline.Add<TransformTrack>(hero);
        move.position.x = AnimationCurve::Linear(0, 0, 1, 1);
        player->stopped.Add(
            [this](TimelinePlayer&) { events.push_back("stopped@" + std::to_string(Time::frameCount())); });
        player->finished.Add(
            [this](TimelinePlayer&) { events.push_back("finished@" + std::to_string(Time::frameCount())); });
    }
    float x() const { return hero->transform()->localPosition().x; }
    void Markers(std::vector<SignalMarker> markers) {
        player->timeline.Add<SignalTrack>(hero).markers = std::move(markers);
    }

    Ref<GameObject> hero;
    Ref<Receiver> receiver;
    Ref<TimelinePlayer> player;
    std::vector<std::string> events;
};

TEST_F(TimelinePlayerTest, PlayStopRewindAndReplayFrameByFrame) {
    EXPECT_DOUBLE_EQ(player->duration(), 1.0);
    hero->transform()->SetLocalPosition({5, 0, 0});
    player->Play();  // applies time 0 inside the call
    EXPECT_EQ(player->state(), TimelinePlayState::Playing);
    EXPECT_FLOAT_EQ(x(), 0);
    Step(1, kDt);
    EXPECT_DOUBLE_EQ(player->time(), 0.25);
    EXPECT_FLOAT_EQ(x(), 0.25f);
    Step(1, kDt);
    EXPECT_FLOAT_EQ(x(), 0.5f);

    player->Stop();  // time back to 0, nothing applied: the object stays where it was
    EXPECT_EQ(player->state(), TimelinePlayState::Stopped);
    EXPECT_DOUBLE_EQ(player->time(), 0);
    EXPECT_FLOAT_EQ(x(), 0.5f);
    Step(2, kDt);
    EXPECT_DOUBLE_EQ(player->time(), 0);
    EXPECT_FLOAT_EQ(x(), 0.5f);

    player->SetTime(0);
    player->Play();
    EXPECT_FLOAT_EQ(x(), 0);
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        Step(1, kDt);
        seen.push_back(x());
    }
    EXPECT_THAT(seen, ElementsAre(0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f));
    EXPECT_THAT(events, ElementsAre("stopped@2", "finished@8"));
    EXPECT_EQ(player->state(), TimelinePlayState::Playing);  // Hold keeps playing at the end
    EXPECT_DOUBLE_EQ(player->time(), 1.0);
}

TEST_F(TimelinePlayerTest, HoldAppliesTheEndOnceAndLetsOthersMoveTheObject) {
    player->Play();
    Step(4, kDt);
    EXPECT_FLOAT_EQ(x(), 1);
    hero->transform()->SetLocalPosition({-3, 0, 0});
    Step(3, kDt);
    EXPECT_FLOAT_EQ(x(), -3);
    // Rewinding while held plays again, and finishes again.
    player->SetTime(0.5);
    Step(3, kDt);
    EXPECT_FLOAT_EQ(x(), 1);
    EXPECT_THAT(events, ElementsAre("finished@4", "finished@9"));
}

TEST_F(TimelinePlayerTest, WrapNoneStopsAtTheEndKeepingTheLastFrame) {
    player->wrapMode = TimelineWrapMode::None;
    player->Play();
    Step(4, kDt);
    EXPECT_THAT(events, ElementsAre("finished@4", "stopped@4"));
    EXPECT_EQ(player->state(), TimelinePlayState::Stopped);
    EXPECT_DOUBLE_EQ(player->time(), 0);
    EXPECT_FLOAT_EQ(x(), 1);
    player->Play();  // from the start again
    EXPECT_FLOAT_EQ(x(), 0);
}

TEST_F(TimelinePlayerTest, WrapLoopContinuesPastTheEndAndFiresMarkersEveryLap) {
    player->wrapMode = TimelineWrapMode::Loop;
    Markers({{0.5, "Hit"}});
    player->Play();
    Step(5, 0.3f);  // 1.5 s: laps at 1.0
    EXPECT_NEAR(player->time(), 0.5, 1e-6);
    EXPECT_NEAR(x(), 0.5f, 1e-5);
    EXPECT_THAT(receiver->got, ElementsAre("Hit@2", "Hit@5"));
    EXPECT_TRUE(events.empty());
}

TEST_F(TimelinePlayerTest, PauseHoldsTimeAndResumeGoesOn) {
    player->Play();
    Step(1, kDt);
    player->Pause();
    EXPECT_EQ(player->state(), TimelinePlayState::Paused);
    Step(3, kDt);
    EXPECT_DOUBLE_EQ(player->time(), 0.25);
    player->Play();
    Step(1, kDt);
    EXPECT_DOUBLE_EQ(player->time(), 0.5);
    Time::SetTimeScale(0);  // game time holds it
    Step(2, kDt);
    EXPECT_DOUBLE_EQ(player->time(), 0.5);
    Time::SetTimeScale(1);
    player->updateMode = TimelineUpdateMode::UnscaledGameTime;
    Time::SetTimeScale(0);
    Step(1, kDt);
    EXPECT_DOUBLE_EQ(player->time(), 0.75);
    player->updateMode = TimelineUpdateMode::Manual;
    Step(1, kDt);
    EXPECT_DOUBLE_EQ(player->time(), 0.75);
}

TEST_F(TimelinePlayerTest, MarkersFireOnceAsPlaybackPassesThem) {
    Markers({{0, "Hit"}, {0.5, "Other"}, {1.0, "Hit"}});
    player->Evaluate();  // never fires
    EXPECT_TRUE(receiver->got.empty());
    player->Play();  // the marker at 0 fires inside the call (frame 0)
    EXPECT_THAT(receiver->got, ElementsAre("Hit@0"));
    Step(2, kDt);
    player->Pause();
    player->Play();  // resuming at 0.5 does not fire the marker at 0.5 again
    Step(2, kDt);
    EXPECT_THAT(receiver->got, ElementsAre("Hit@0", "Other@2", "Hit@4"));
    Step(2, kDt);  // held: nothing more
    EXPECT_EQ(receiver->got.size(), 3u);
    player->SetTime(0.5);  // a jump fires the marker at the new time on the next advance
    Step(1, kDt);
    EXPECT_THAT(receiver->got.back(), "Other@7");
}

TEST_F(TimelinePlayerTest, ASignalThatStopsThePlayerEndsTheFrame) {
    Markers({{0.2, "Hit"}, {0.25, "Other"}});
    receiver->onHit = [this] { player->Stop(); };
    player->Play();
    Step(1, kDt);
    EXPECT_THAT(receiver->got, ElementsAre("Hit@1"));
    EXPECT_EQ(player->state(), TimelinePlayState::Stopped);
}

TEST_F(TimelinePlayerTest, MarkersNameAComponentOrTheWholeObject) {
    Markers({{0, "Hit"}, {0.1, "Missing"}});
    player->timeline.tracks.back()->target = Ref<GameObject>();  // unbound: the player's own object
    auto own = player->gameObject()->AddComponent<Receiver>();
    std::vector<std::string> fired;
    player->signalFired.Add([&](const TimelineSignal& s) { fired.push_back(s.message); });
    player->Play();
    Step(1, kDt);
    EXPECT_THAT(own->got, ElementsAre("Hit@0"));
    EXPECT_TRUE(receiver->got.empty());
    EXPECT_THAT(fired, ElementsAre("Hit", "Missing"));
    EXPECT_TRUE(Logged("Timeline signal 'Missing' has no receiver on 'Director'"));
}

// Play() issued from another component's Update: the result must not depend on which Update runs first.
class PlayOnFrame : public Component {
public:
    Ref<TimelinePlayer> target;
    int frame = 2;
    void Update() override {
        if (Time::frameCount() == frame) target->Play();
    }
};

TEST_F(TimelinePlayerTest, APlayCalledDuringUpdateAdvancesFromTheNextFrameWhateverTheOrder) {
    // The player updates before the caller that plays it; `late` updates after its caller.
    auto before = Make("Before")->AddComponent<PlayOnFrame>();
    before->target = player;
    auto callerFirst = Make("CallerFirst")->AddComponent<PlayOnFrame>();
    auto late = Make("Late")->AddComponent<TimelinePlayer>();
    late->playOnAwake = false;
    late->timeline = player->timeline;
    callerFirst->target = late;
    Step(2, kDt);  // Play in frame 2
    EXPECT_DOUBLE_EQ(player->time(), 0);
    EXPECT_DOUBLE_EQ(late->time(), 0);
    Step(1, kDt);
    EXPECT_DOUBLE_EQ(player->time(), 0.25);
    EXPECT_DOUBLE_EQ(late->time(), 0.25);
}

// What a level director does: play, then wait the timeline's duration in a routine. The wait ends on the
// very frame the timeline reaches its end.
class Waiter : public Component {
public:
    int resumed = -1;
    Routine Wait(double seconds) {
        co_await WaitForSeconds(static_cast<float>(seconds));
        resumed = Time::frameCount();
    }
};

TEST_F(TimelinePlayerTest, AWaitOfTheDurationEndsOnTheFrameTheTimelineFinishes) {
    auto waiter = Make("Waiter")->AddComponent<Waiter>();
    Step(7);  // anywhere in the game's clock
    player->Play();
    waiter->StartRoutine(waiter->Wait(player->duration()));
    Step(70);
    EXPECT_THAT(events, ElementsAre("finished@67"));
    EXPECT_EQ(waiter->resumed, 67);
}

TEST_F(TimelinePlayerTest, PlayOnAwakeStartsWhenTheComponentStarts) {
    auto obj = Make("Auto");
    auto p = obj->AddComponent<TimelinePlayer>();
    p->timeline = player->timeline;
    EXPECT_EQ(p->state(), TimelinePlayState::Stopped);
    Step(1, kDt);  // Start in frame 1 plays; the first advance is in frame 2
    EXPECT_EQ(p->state(), TimelinePlayState::Playing);
    EXPECT_DOUBLE_EQ(p->time(), 0);
    Step(1, kDt);
    EXPECT_DOUBLE_EQ(p->time(), 0.25);
}

TEST_F(TimelinePlayerTest, DisabledPlayerDoesNotAdvance) {
    player->Play();
    Step(1, kDt);
    player->SetEnabled(false);
    Step(2, kDt);
    EXPECT_DOUBLE_EQ(player->time(), 0.25);
    player->SetEnabled(true);
    Step(1, kDt);
    EXPECT_DOUBLE_EQ(player->time(), 0.5);
}

TEST_F(TimelinePlayerTest, SetTimeClampsAndDoesNotApply) {
    player->SetTime(5);
    EXPECT_DOUBLE_EQ(player->time(), 1);
    player->SetTime(-2);
    EXPECT_DOUBLE_EQ(player->time(), 0);
    player->SetTime(0.5);
    EXPECT_FLOAT_EQ(x(), 0);
    player->Evaluate();
    EXPECT_FLOAT_EQ(x(), 0.5f);
}

TEST_F(TimelinePlayerTest, ExplicitDurationCutsOrExtendsTheTracks) {
    player->timeline.duration = 0.5;
    player->Play();
    Step(4, kDt);
    EXPECT_FLOAT_EQ(x(), 0.5f);
    EXPECT_THAT(events, ElementsAre("finished@2"));
}

}  // namespace
