// Clips: WAV files (round trip, every sample format, hostile input), generated tones, and loading through
// Resources from real files in a temporary assets folder.
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/Resources.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

// Builds WAV files byte by byte, so that the reader is tested against a layout made independently
// of AudioClip's own writer, then covers generated tones and loading by path. Wav checks nothing,
// which lets a test ask for any format. Its header is 44 bytes, and the malformed cases rely on
// the offsets: format at 20, channels at 22, bits at 34, data size at 40, samples from 44.
std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                         const std::vector<uint8_t>& samples) {
    std::vector<uint8_t> out;
    // Writes the low n bytes of v, lowest first, as WAV requires: 8000 (0x1F40) in four bytes
    // becomes 40 1F 00 00.
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out the tag and the size field itself: 44 - 8 = 36, plus the samples.
    put(static_cast<uint32_t>(36 + samples.size()), 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(format, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * channels * (bits / 8), 4);
    put(channels * (bits / 8), 2);
    put(bits, 2);
    tag("data");
    put(static_cast<uint32_t>(samples.size()), 4);
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

std::shared_ptr<AudioClip> Parse(const std::vector<uint8_t>& bytes, std::string& error) {
    return AudioClip::FromWav("test", bytes, error);
}

TEST(AudioClipTest, WavRoundTripKeepsLengthChannelsAndSamples) {
    auto clip = AudioClip::Create("stereo", 3, 2, 8000);
    const float data[] = {0.5f, -0.5f, 0.25f, -0.25f, 1.0f, -1.0f};
    ASSERT_TRUE(clip->SetData(data, 0));
    std::string error;
    auto back = Parse(clip->ToWav(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->samples(), 3);
    EXPECT_EQ(back->channels(), 2);
    EXPECT_EQ(back->frequency(), 8000);
    EXPECT_FLOAT_EQ(back->length(), 3.0f / 8000);
    // The tolerance is two steps of a 16-bit scale: enough for rounding, far too little for
    // swapped channels or a wrong scale.
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(back->data()[i], data[i], 1.0 / 16384);
}

TEST(AudioClipTest, EverySampleFormatDecodesToTheSameScale) {
    struct Case {
        uint16_t format, bits;
        std::vector<uint8_t> bytes;  // one sample of about -0.5
    };
    float minusHalf = -0.5f;
    std::vector<uint8_t> f(4);
    // Copies the float in the host's byte order, which matches the file's on a little-endian
    // machine.
    std::memcpy(f.data(), &minusHalf, 4);
    // Format 1 is integer PCM, 3 is float. Eight-bit samples are unsigned around 128, so 64 gives
    // (64 - 128) / 128 = -0.5. The wider ones are signed with the low byte first: 0xC000 is
    // -16384, and -16384 / 32768 = -0.5.
    const Case cases[] = {
        {1, 8, {64}}, {1, 16, {0x00, 0xC0}}, {1, 24, {0x00, 0x00, 0xC0}}, {1, 32, {0x00, 0x00, 0x00, 0xC0}},
        {3, 32, f},
    };
    for (const Case& c : cases) {
        std::string error;
        auto clip = Parse(Wav(c.format, 1, 22050, c.bits, c.bytes), error);
        ASSERT_TRUE(clip) << c.bits << ": " << error;
        EXPECT_FLOAT_EQ(clip->data()[0], -0.5f) << c.bits;
    }
}

TEST(AudioClipTest, MalformedFilesAreRefusedWithAReason) {
    // 48 bytes: the header and two 16-bit mono frames. The cases below are this file cut short or
    // with a few bytes replaced.
    std::vector<uint8_t> good = Wav(1, 1, 8000, 16, {1, 2, 3, 4});
    auto cut = [&](size_t n) {
        return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    };
    // Overwrites in place and keeps the length, so the offset plus the new bytes must stay within
    // the 48.
    auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
        auto copy = good;
        std::copy(bytes.begin(), bytes.end(), copy.begin() + static_cast<std::ptrdiff_t>(at));
        return copy;
    };
    struct Case {
        std::vector<uint8_t> bytes;
        const char* error;
    };
    // Cutting at 30 ends inside the fmt fields, at 36 right behind them. Cutting at 45 leaves one
    // byte of a two-byte frame, which counts as no sample at all. The patch at 16 makes the fmt
    // chunk claim far more bytes than the file has.
    const Case cases[] = {
        {{}, "not a RIFF/WAVE file"},
        {cut(30), "bad fmt chunk"},
        {cut(36), "no data chunk"},
        {patched(20, {2, 0}), "unsupported sample format 2"},
        {patched(22, {0, 0}), "unsupported format (0 channels"},
        {patched(34, {12, 0}), "unsupported format"},
        {patched(16, {0xFF, 0xFF, 0xFF, 0x7F}), "bad fmt chunk"},
        {cut(45), "no samples"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.bytes, error));
        EXPECT_THAT(error, HasSubstr(c.error));
    }
    // A data chunk that claims more than the file holds gives the whole frames that are there.
    std::string error;
    auto clip = Parse(patched(40, {0xFF, 0xFF, 0xFF, 0xFF}), error);
    ASSERT_TRUE(clip) << error;
    // Four bytes are left after the header, at two bytes a frame.
    EXPECT_EQ(clip->samples(), 2);
}

TEST(AudioClipTest, TonesHaveTheirLengthAndShape) {
    ToneSpec tone;
    tone.wave = Waveform::Square;
    tone.seconds = 0.5f;
    tone.sampleRate = 1000;
    tone.frequency = 10;
    tone.volume = 0.5f;
    // Without ramps the wave has its full volume from the first sample, so sample 10 can be
    // compared with exactly 0.5.
    tone.attack = tone.release = 0;
    auto clip = AudioClip::Generate(tone);
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_FLOAT_EQ(clip->data()[10], 0.5f);   // first half of a 100-sample period
    EXPECT_FLOAT_EQ(clip->data()[60], -0.5f);  // second half
    tone.wave = Waveform::Noise;
    auto a = AudioClip::Generate(tone), b = AudioClip::Generate(tone);
    EXPECT_EQ(a->data(), b->data());  // the same seed, the same noise
    // A tone without length is refused with an empty pointer, not returned as an empty clip.
    tone.seconds = 0;
    EXPECT_FALSE(AudioClip::Generate(tone));
}

class AudioResourcesTest : public test::EngineFixture {
protected:
    // The folder and its files are made in the constructor, so they exist before SetUp brings up
    // the engine. The streams are temporaries that close at the end of their statement, which puts
    // the bytes on disk before a test loads them.
    AudioResourcesTest() : assets_(test::MakeTempDir("crossroads-audio-")) {
        std::filesystem::create_directories(assets_ + "/audio");
        auto clip = AudioClip::Tone("x", 440, 0.5f);
        auto bytes = clip->ToWav();
        std::ofstream(assets_ + "/audio/beep.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(assets_ + "/audio/blip.tone")
            << R"({"wave": "triangle", "frequency": 660, "seconds": 0.25})";
        // Two ways to fail: valid JSON with an unknown wave name, and a file with the RIFF and
        // WAVE tags but no chunks behind them.
        std::ofstream(assets_ + "/audio/bad.tone") << R"({"wave": "kazoo"})";
        std::ofstream(assets_ + "/audio/broken.wav") << "RIFF....WAVEjunk";
    }
    // Runs after TearDown, so the files outlast the test's use of them.
    ~AudioResourcesTest() override { test::RemoveTree(assets_); }
    std::string AssetsDir() const override { return assets_; }
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterAudioTypes();
    }
    std::string assets_;
};

TEST_F(AudioResourcesTest, LoadsWavAndToneFilesAndLogsWhatItCannotRead) {
    auto beep = Resources::Load<AudioClip>("audio/beep");
    ASSERT_TRUE(beep);
    EXPECT_FLOAT_EQ(beep->length(), 0.5f);
    // The clip is named after the path it was loaded by, not the "x" it was generated with.
    EXPECT_EQ(beep->name, "audio/beep");
    auto blip = Resources::Load<AudioClip>("audio/blip");
    ASSERT_TRUE(blip);
    EXPECT_FLOAT_EQ(blip->length(), 0.25f);
    EXPECT_FALSE(Resources::Load<AudioClip>("audio/bad"));
    EXPECT_TRUE(Logged("cannot load 'audio/bad'"));
    EXPECT_FALSE(Resources::Load<AudioClip>("audio/broken"));
    EXPECT_TRUE(Logged("cannot load 'audio/broken'"));
}

TEST_F(AudioResourcesTest, ASceneSourceGetsItsClipByPathAndPlaysOnAwake) {
    ASSERT_TRUE(ObjectBuilder::BuildSceneFromText(
        R"({"objects": [{"name": "Music", "components": [{"type": "AudioSource",
             "fields": {"clip": "audio/beep", "volume": 0.5, "loop": true}}]}]})",
        "music.scene", *engine().activeScene()));
    auto source = GameObject::Find("Music")->GetComponent<AudioSource>();
    // True before any step: building the scene is enough to start the source.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop);
    // Two seconds, four times the clip's 0.5 s, so only the loop can keep it playing.
    Step(120);
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
