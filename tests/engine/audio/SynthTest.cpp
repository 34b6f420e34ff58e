// The synthesiser and the sound set built with it: description errors name file, line and column; notes
// sound at their pitch; every clip of the game's set stays under -1 dBFS; the music loops without a step.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/Synth.h"
#include "engine/data/Resources.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

// Turns small descriptions into clips and measures their samples: peak, sign changes for pitch,
// summed squares for loudness. The plain tests render text held in the test itself; the two
// fixtures register the audio types and load through Resources, one from the game's real assets,
// the other from a temporary folder of broken files. The music and a pile of loud sounds also run
// through AudioMixer, since looping and adding happen there and not in the clip.
std::shared_ptr<AudioClip> Render(const std::string& text, std::string* error = nullptr) {
    std::string e;
    auto clip = Synth::FromSynthText("t.synth", text, e);
    if (error) *error = e;
    return clip;
}

// Largest magnitude of the samples, either sign; 0 for an empty clip.
float Peak(const std::vector<float>& data) {
    float peak = 0;
    for (float s : data) peak = std::max(peak, std::abs(s));
    return peak;
}

TEST(SynthTest, BadDescriptionsNameFileLineAndColumn) {
    // Columns count from 1. In the first text the notes string opens at column 23 and C4 takes 24
    // and 25, so H4 is at 27: errors inside a string point at the bad part, not at the string.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"{\"layers\": [{\"notes\": \"C4 H4\"}]}", "t.synth:1:27: unknown note 'H4'"},
        {"{\"layers\": [{\"notes\": \"C4:0.5 D4:-1\"}]}", "t.synth:1:34: negative duration '-1'"},
        {"{\"layers\": [{\"notes\": \"C4:0\"}]}", "t.synth:1:27: a duration lies in (0, 1000] beats"},
        {"{\n  \"layers\": [\n    {\"notes\": \"C4\", \"attack\": 1}]}",
         "t.synth:3:31: unknown layer field 'attack'"},
        {"{\"layers\": [{\"notes\": \"C4\", \"envelope\": [0, -0.1, 1, 0]}]}",
         "t.synth:1:45: negative duration or level"},
        {"{\"loop\": true, \"layers\": [{\"notes\": \"C4\"}]}",
         "t.synth:1:1: a loop needs its \"length\" in beats"},
        {"{\"layers\": [{\"wave\": \"kazoo\", \"notes\": \"C4\"}]}", "t.synth:1:22: expected one of sine"},
        {"{\"layers\": []}", "t.synth:1:12: expected an array of layers"},
        {"{\"layers\": [{\"notes\": \"C4\"}]", "t.synth:1:"},  // truncated
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Render(c.text, &error)) << c.text;
        // Only a part has to match, so the truncated case can leave its column open.
        EXPECT_THAT(error, HasSubstr(c.error)) << c.text;
    }
}

TEST(SynthTest, NotesSoundAtTheirPitchAndChordsAddTheirNotes) {
    // A4 for one second: 440 cycles, 880 sign changes.
    auto a4 = Render(R"({"layers": [{"wave": "sine", "envelope": [0, 0, 1, 0], "notes": "A4:1"}]})");
    ASSERT_TRUE(a4);
    int changes = 0;
    // A change of sign between neighbours is one crossing, two to a cycle. Zero counts as
    // positive, so passing through an exact 0 is counted once.
    for (size_t i = 1; i < a4->data().size(); ++i) changes += (a4->data()[i - 1] < 0) != (a4->data()[i] < 0);
    EXPECT_NEAR(changes, 880, 2);
    // A slide of an octave down: A4 at the start, A3 at the end.
    auto slide = Render(R"({"layers": [{"envelope": [0, 0, 1, 0], "slide": -12, "notes": "A4:1"}]})");
    ASSERT_TRUE(slide);
    // Mean pitch of a stretch: sign changes halved, over its seconds. It takes 22050 samples a
    // second as given, so the synth's rate must stay that.
    auto hz = [&](double from, double to) {
        const auto& d = slide->data();
        int n = 0;
        for (int i = static_cast<int>(from * 22050) + 1; i < static_cast<int>(to * 22050); ++i)
            n += (d[i - 1] < 0) != (d[i] < 0);
        return n / 2.0 / (to - from);
    };
    // In 0.05 s one crossing more or less is 10 Hz, hence the margin of 15. The pitch already
    // falls inside the window, which puts the mean a little under 440 here and a little over 220
    // at the end.
    EXPECT_NEAR(hz(0.0, 0.05), 430, 15);
    EXPECT_NEAR(hz(0.95, 1.0), 225, 15);
    // Tempo 120: a beat is half a second; a rest holds its place.
    auto seq = Render(R"({"tempo": 120, "layers": [{"envelope": [0, 0, 1, 0], "notes": "C5 r:2 C5"}]})");
    ASSERT_TRUE(seq);
    // A note without a length lasts one beat: 1 + 2 + 1 beats of 0.5 s.
    EXPECT_FLOAT_EQ(seq->length(), 2.0f);
    const auto& d = seq->data();
    const int rate = seq->frequency();
    auto energy = [&](double from, double to) {
        double e = 0;
        for (int i = static_cast<int>(from * rate); i < static_cast<int>(to * rate); ++i) e += d[i] * d[i];
        return e;
    };
    EXPECT_GT(energy(0.05, 0.45), 100);
    // Exactly 0: nothing of the first note may ring into the rest.
    EXPECT_EQ(energy(0.55, 1.45), 0);
    EXPECT_GT(energy(1.55, 1.95), 100);
    // A loud chord is scaled down to the ceiling, never clipped.
    auto chord = Render(R"({"layers": [{"wave": "square", "volume": 1, "notes": "C4+E4+G4:0.5"}]})");
    ASSERT_TRUE(chord);
    EXPECT_NEAR(Peak(chord->data()), Synth::kCeiling, 1e-4);
}

class SoundSetTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterAudioTypes();
    }
    // Every description of the game's set, as resource paths ("audio/ui/tap").
    static std::vector<std::string> SetPaths() {
        std::vector<std::string> paths;
        const std::filesystem::path root = std::filesystem::path(CROSSROADS_ASSET_DIR);
        for (const auto& e : std::filesystem::recursive_directory_iterator(root / "audio"))
            if (e.path().extension() == ".synth")
                paths.push_back(std::filesystem::relative(e.path(), root).replace_extension().string());
        // Directory order is unspecified; sorting keeps the order of the run the same.
        std::sort(paths.begin(), paths.end());
        return paths;
    }
};

TEST_F(SoundSetTest, EveryClipLoadsAndStaysUnderMinusOneDbfs) {
    const auto paths = SetPaths();
    // Without this an empty folder would pass, as the loop would check nothing.
    ASSERT_GE(paths.size(), 40u);
    for (const std::string& path : paths) {
        auto clip = Resources::Load<AudioClip>(path);
        ASSERT_TRUE(clip) << path;
        EXPECT_LE(Peak(clip->data()), Synth::kCeiling) << path;
        EXPECT_GT(Peak(clip->data()), 0.1f) << path << " is nearly silent";
        EXPECT_LT(clip->length(), 12.0f) << path;
    }
}

TEST_F(SoundSetTest, TheMusicLoopsHaveNoStepAtTheSeam) {
    for (const char* path : {"audio/music/menu", "audio/music/level"}) {
        auto clip = Resources::Load<AudioClip>(path);
        ASSERT_TRUE(clip) << path;
        const auto& d = clip->data();
        // The signal's normal step: the 99th percentile of its sample-to-sample differences.
        std::vector<float> steps;
        for (size_t i = 1; i < d.size(); ++i) steps.push_back(std::abs(d[i] - d[i - 1]));
        // Puts in place the value a full sort would have at this index, which is all that is read.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const float normal = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(d.front() - d.back()), normal) << path;

        // And through the mixer: the looping source's output across the seam at the device's rate.
        auto source = Make("Music")->AddComponent<AudioSource>();
        source->clip = clip;
        source->loop = true;
        source->Play();
        const int rate = 44100;
        // Room for the whole clip and 2000 frames of its second round, times two channels, so the
        // seam lies inside the buffer.
        std::vector<float> out(static_cast<size_t>(clip->length() * rate + 2000) * 2);
        AudioMixer::Get().Mix(out.data(), static_cast<int>(out.size() / 2), 2, rate);
        const size_t seam = static_cast<size_t>(clip->length() * rate);
        float worst = 0;
        // 20 frames on each side, left channel only, allow for rounding of where the seam falls.
        for (size_t i = seam - 20; i < seam + 20; ++i)
            worst = std::max(worst, std::abs(out[2 * i] - out[2 * (i - 1)]));
        EXPECT_LE(worst, normal) << path;
        Object::Destroy(source->gameObject());
        // Destroy takes hold at the end of a frame; without the step the first music would still
        // play in the second mix.
        Step();
    }
}

TEST_F(SoundSetTest, ManyLoudSoundsAreLimitedNotClipped) {
    auto loud = Resources::Load<AudioClip>("audio/story/boom");
    ASSERT_TRUE(loud);
    // All twelve start on the same sample, so their peaks add up.
    for (int i = 0; i < 12; ++i) {
        auto s = Make("S" + std::to_string(i))->AddComponent<AudioSource>();
        s->clip = loud;
        s->Play();
    }
    std::vector<float> out(44100 * 2);
    AudioMixer::Get().Mix(out.data(), 44100, 2, 44100);
    EXPECT_LE(Peak(out), AudioMixer::kCeiling);
    EXPECT_GT(Peak(out), 0.8f);  // limited, not muted
    // A gain still under 1 shows that the limiter held the level down, not quiet input.
    EXPECT_LT(AudioMixer::Get().limiterGain(), 1.0f);
}

// Sounds of an assets folder of the test's own: cut off, foreign, missing.
class BadSoundFileTest : public test::EngineFixture {
protected:
    static std::string Dir() {
        return (std::filesystem::temp_directory_path() / "crossroads-bad-sounds").string();
    }
    std::string AssetsDir() const override { return Dir(); }
    // Runs once, before the first test of the suite, so the files are there before any load.
    static void SetUpTestSuite() {
        std::filesystem::create_directories(Dir() + "/audio");
        auto write = [](const std::string& name, const std::string& bytes) {
            std::FILE* f = std::fopen((Dir() + "/audio/" + name).c_str(), "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        };
        write("cut.synth", "{\"layers\": [{\"notes\": \"C4 E4");
        // Holds NUL bytes, so the length comes from sizeof, less the closing NUL; taken as a C
        // string it would end after OggS.
        static const char kOgg[] = "OggS\0\0\0\0 not a wave file";
        write("foreign.wav", std::string(kOgg, sizeof kOgg - 1));
    }
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterAudioTypes();
    }
};

TEST_F(BadSoundFileTest, AMissingTruncatedOrForeignFileIsOneWarningAndNoSound) {
    for (const char* path : {"audio/cut", "audio/foreign", "audio/missing"}) {
        // Each path is judged on its own lines only.
        ClearLog();
        EXPECT_FALSE(Resources::Load<AudioClip>(path)) << path;
        EXPECT_EQ(CountLogged(path), 1) << path;
        for (const auto& line : logs()) EXPECT_EQ(line.type, LogType::Warning) << line.message;
        if (std::string(path) == "audio/foreign") {
            EXPECT_TRUE(Logged("audio/foreign': not a RIFF/WAVE file"));
        }
    }
}

}  // namespace
