// The game's sound as a user records it: `--audio-out` writes what a headless run played (the start screen's
// music) as a WAV file, at the run's own length, heard and never above -1 dBFS; a file that cannot be written
// is refused.
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/app/crossroads/RunCrossroads.h"
#include "tests/support/EngineFixture.h"

using ::testing::HasSubstr;

namespace {

using test::Crossroads;
using test::Outcome;

uint32_t U32(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
           static_cast<uint8_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

TEST(AudioOutTest, RecordsWhatAHeadlessRunPlays) {
    const std::string dir = test::MakeTempDir("crossroads-audio-");
    Outcome r = Crossroads("--headless --frames 600 --data-dir " + dir + " --audio-out " + dir + "/mix.wav");
    EXPECT_EQ(r.status, 0) << r.output;
    std::ifstream in(dir + "/mix.wav", std::ios::binary);
    const std::string wav((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(U32(wav, 24), 44100u);
    const uint32_t bytes = U32(wav, 40);
    ASSERT_EQ(bytes, wav.size() - 44);
    // 600 frames of 1/60 s: 10 s of stereo 16-bit samples (one frame's worth each frame).
    EXPECT_NEAR(bytes / 4.0, 10 * 44100.0, 2);
    int peak = 0;
    for (size_t i = 44; i + 1 < wav.size(); i += 2) {
        int16_t s;
        std::memcpy(&s, wav.data() + i, 2);
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    EXPECT_GT(peak, 0.1 * 32767) << "the run was heard";
    EXPECT_LE(peak, std::lround(0.891251 * 32767)) << "never above -1 dBFS";
    test::RemoveTree(dir);
}

TEST(AudioOutTest, AFileThatCannotBeWrittenIsRefused) {
    Outcome r = Crossroads("--headless --frames 2 --audio-out /no-such-folder/mix.wav");
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.output, HasSubstr("cannot write /no-such-folder/mix.wav"));
}

}  // namespace
