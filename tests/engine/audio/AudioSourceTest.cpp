// Audio sources in game time, frame by frame: ends after length / pitch, loops, restarts, one-shots,
// delays, pauses, and what a disabled source does.
#include <gmock/gmock.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Drives one source through fixed steps and checks its play state and clock, then reads samples
// straight from the mixer. The fixture makes a source that is silent until told to play, with a
// one-second clip. The timing tests mostly step by this quarter second, which floats hold exactly,
// so four steps make 1.0 without rounding. The mixer tests take no step at all: Mix itself moves
// the play position by the frames it is asked for.
constexpr float kDt = 0.25f;

class AudioSourceTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterAudioTypes();
        source = Make("Speaker")->AddComponent<AudioSource>();
        // Off before the first frame, so that the source plays only when a test says so.
        source->playOnAwake = false;
        source->clip = AudioClip::Tone("second", 440, 1.0f);
    }
    // isPlaying after each of `frames` steps.
    std::vector<bool> Playing(int frames, float dt = kDt) {
        std::vector<bool> out;
        for (int i = 0; i < frames; ++i) {
            Step(1, dt);
            out.push_back(source->isPlaying());
        }
        return out;
    }
    Ref<AudioSource> source;
};

TEST_F(AudioSourceTest, EndsWhenItsLengthOverPitchHasPassed) {
    struct Case {
        float pitch;
        std::vector<bool> playing;
    };
    // One step adds 0.25 s times the pitch: at 1 the fourth step reaches 1.0 and the source has
    // stopped by the end of that same step; at 2 the second does; at 0.5 five steps reach only
    // 0.625.
    const Case cases[] = {
        {1, {true, true, true, false, false}},
        {2, {true, false, false, false, false}},
        {0.5f, {true, true, true, true, true}},
        {-1, {true, true, true, false, false}},  // backwards from the end
    };
    for (const Case& c : cases) {
        source->pitch = c.pitch;
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(Playing(5), c.playing) << "pitch " << c.pitch;
        source->Stop();
    }
}

TEST_F(AudioSourceTest, ALoopWrapsItsTime) {
    source->loop = true;
    source->Play();
    Step(5, kDt);
    EXPECT_TRUE(source->isPlaying());
    // Five steps make 1.25 s, one clip length past 0.25.
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
}

TEST_F(AudioSourceTest, AtSixtyFramesASecondItEndsOnTheFrameOneSecondHasPassed) {
    source->Play();
    // Exactly 60 are expected: rounding in the summed frame times must not cost a frame more. The
    // limit of 200 keeps a source that never ends from hanging the loop.
    int frames = 0;
    while (source->isPlaying() && frames < 200) Step(), ++frames;
    EXPECT_EQ(frames, 60);
}

TEST_F(AudioSourceTest, PlayRestartsStopRewindsAndASetTimeIsWhereItStarts) {
    source->Play();
    Step(2, kDt);
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    source->Play();  // restarts
    EXPECT_FLOAT_EQ(source->time(), 0);
    Step(1, kDt);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0);
    // Set while stopped, the time is kept by Play, unlike the restart above; 0.25 s are left, so
    // the first step ends it.
    source->SetTime(0.75f);
    source->Play();
    EXPECT_FLOAT_EQ(source->time(), 0.75f);
    EXPECT_THAT(Playing(2), ElementsAre(false, false));
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipAndStopEndsBoth) {
    auto shortClip = AudioClip::Tone("short", 880, 0.5f);
    source->PlayOneShot(shortClip);
    source->PlayOneShot(shortClip, 0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->oneShotCount(), 2);
    EXPECT_THAT(Playing(2), ElementsAre(true, false));  // one-shots alone: done after 0.5 s
    source->Play();
    source->PlayOneShot(shortClip);
    // Stop drops the running one-shot along with the clip, so the count is back at 0 without a
    // step.
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->oneShotCount(), 0);
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(Logged("PlayOneShot was called with a null audio clip."));
}

TEST_F(AudioSourceTest, PlayDelayedWaitsInGameTime) {
    source->PlayDelayed(0.5f);
    EXPECT_TRUE(source->isPlaying());
    // Two steps use up the delay of 0.5 s. Until then the source counts as playing but its time
    // stays at 0.
    Step(2, kDt);
    EXPECT_FLOAT_EQ(source->time(), 0);
    Step(1, kDt);
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    EXPECT_THAT(Playing(3), ElementsAre(true, true, false));  // 1 s of playing after the delay
    source->PlayDelayed(0.25f);
    source->clip = nullptr;  // taken away while it waits: it ends instead of playing nothing
    EXPECT_THAT(Playing(2), ElementsAre(false, false));
}

TEST_F(AudioSourceTest, PauseAndTheListenerHoldTime) {
    source->Play();
    Step(1, kDt);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // These four paused steps must add nothing: 0.25 before and 0.25 after give 0.5.
    Step(4, kDt);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    Step(1, kDt);
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    AudioListener::SetPause(true);
    Step(4, kDt);
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    AudioListener::SetPause(false);
    Time::SetTimeScale(0);  // sources follow game time
    Step(4, kDt);
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
}

TEST_F(AudioSourceTest, ADisabledSourceCannotPlayAndDisablingStopsIt) {
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(Logged("Can not play a disabled audio source"));
    EXPECT_FALSE(source->isPlaying());
    source->playOnAwake = true;
    source->SetEnabled(true);  // playOnAwake plays on every enable
    EXPECT_TRUE(source->isPlaying());
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, TheMixerAddsWhatPlaysAtItsVolume) {
    auto clip = AudioClip::Create("ramp", 4, 1, 4);
    const float ramp[] = {0.5f, 0.25f, -0.5f, 1.0f};
    ASSERT_TRUE(clip->SetData(ramp, 0));
    source->clip = clip;
    source->volume = 0.5f;
    source->Play();
    auto loud = Make("Loud")->AddComponent<AudioSource>();
    loud->playOnAwake = false;
    loud->clip = clip;
    loud->Play();
    // Filled with 9 so that a sample Mix leaves unwritten shows.
    std::vector<float> out(8, 9.0f);
    // Each mono sample goes to both channels, at volume 0.5 from one source and 1 from the other:
    // 0.5 * 0.5 + 0.5 = 0.75.
    AudioMixer::Get().Mix(out.data(), 4, 2, 4);  // the clip's own rate: one frame per sample
    // 1.5 at the end is limited to the ceiling (-1 dBFS), never clipped.
    EXPECT_THAT(out, ElementsAre(0.75f, 0.75f, 0.375f, 0.375f, -0.75f, -0.75f, AudioMixer::kCeiling,
                                 AudioMixer::kCeiling));
    std::vector<float> after(2, 9.0f);
    AudioMixer::Get().Mix(after.data(), 1, 2, 4);  // both ran off the end: silent until their clocks end them
    EXPECT_THAT(after, ElementsAre(0.0f, 0.0f));
    loud->Stop();
    source->mute = true;
    source->Play();
    // One source is stopped and the other muted, so each old value must be overwritten with 0.
    AudioMixer::Get().Mix(out.data(), 4, 2, 4);
    EXPECT_THAT(out, ::testing::Each(0.0f));
}

TEST_F(AudioSourceTest, ResamplesToTheDeviceRate) {
    auto clip = AudioClip::Create("two", 2, 1, 2);
    const float v[] = {0.0f, 0.8f};
    clip->SetData(v, 0);
    source->clip = clip;
    source->Play();
    std::vector<float> out(4);
    AudioMixer::Get().Mix(out.data(), 4, 1, 4);  // twice the clip's rate: halfway samples in between
    // Past the last sample the clip counts as silence, so the fourth value is halfway from 0.8 to
    // 0.
    EXPECT_THAT(out, ElementsAre(0.0f, 0.4f, 0.8f, 0.4f));
}

}  // namespace
