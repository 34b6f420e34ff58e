// The SDL output, with SDL's own drivers: the dummy driver plays (silently, at its own pace), a driver that
// does not exist fails with one log line and the game runs on.
#include <gmock/gmock.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class AudioOutputTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterAudioTypes();
    }
    void TearDown() override {
        AudioOutput::Close();
        unsetenv("SDL_AUDIODRIVER");
        EngineFixture::TearDown();
    }
};

TEST_F(AudioOutputTest, OpensOnTheDummyDriverAndPullsTheMixerEachFrame) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(AudioOutput::Open());
    EXPECT_TRUE(AudioOutput::isOpen());
    EXPECT_GT(AudioOutput::deviceSampleRate(), 0);
    auto source = Make("S")->AddComponent<AudioSource>();
    source->clip = AudioClip::Tone("t", 440, 0.2f);
    Step(3);
    EXPECT_GT(AudioOutput::framesQueued(), 0);
    AudioOutput::Close();
    EXPECT_FALSE(AudioOutput::isOpen());
    Step(2);  // the hook is gone with the device
}

TEST_F(AudioOutputTest, WithoutADeviceOpenFailsQuietlyAndTheGameRunsOn) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(AudioOutput::Open());
    EXPECT_EQ(CountLogged("AudioOutput: no audio device"), 1);
    auto source = Make("S")->AddComponent<AudioSource>();
    source->clip = AudioClip::Tone("t", 440, 0.25f);
    Step(15);
    EXPECT_FALSE(source->isPlaying());  // timed all the same
}

TEST_F(AudioOutputTest, TheSilentDeviceTakesOneFramesWorthOfSamplesPerFrame) {
    std::vector<float> heard;
    ASSERT_TRUE(AudioOutput::OpenSilent([&heard](const float* samples, int frames) {
        heard.insert(heard.end(), samples, samples + 2 * frames);
    }));
    EXPECT_TRUE(AudioOutput::isSilent());
    auto source = Make("S")->AddComponent<AudioSource>();
    source->clip = AudioClip::Tone("t", 440, 0.1f);
    source->Play();
    Step(12);  // 0.2 s: 8820 frames at 44.1 kHz
    ASSERT_NEAR(static_cast<double>(heard.size()) / 2, 8820, 1);
    auto energy = [&](double from, double to) {
        double e = 0;
        for (size_t i = static_cast<size_t>(from * 44100) * 2; i < static_cast<size_t>(to * 44100) * 2; ++i)
            e += heard[i] * heard[i];
        return e;
    };
    EXPECT_GT(energy(0.0, 0.1), 10);  // the tone, from the frame it was started in
    EXPECT_EQ(energy(0.11, 0.19), 0);
    AudioOutput::Close();
    EXPECT_FALSE(AudioOutput::isOpen());
}

TEST_F(AudioOutputTest, TheEngineGoingClosesTheDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(AudioOutput::Open());
    Restart();
    EXPECT_FALSE(AudioOutput::isOpen());
}

}  // namespace
