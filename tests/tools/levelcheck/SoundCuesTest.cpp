// The level checker's sound cues: each audio track clip of a level's timelines is listed in time order,
// and a missing sound or a description that does not render is a problem at its file, line and column.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/timeline/TimelineTypes.h"
#include "tests/support/EngineFixture.h"
#include "tools/levelcheck/SoundCues.h"

namespace fs = std::filesystem;

namespace {

// Builds a small assets tree in a temporary directory, points the engine at it and compares the
// checker's printed cues and problems with exact text. The fixture writes one sound that renders
// and one that does not before each test; the test then adds timelines naming those sounds and one
// that does not exist. The tree is deleted with the fixture object.
class SoundCuesTest : public test::EngineFixture {
protected:
    SoundCuesTest()
        : dir_(fs::temp_directory_path() / ("soundcues-" + std::to_string(std::random_device{}()))) {}
    ~SoundCuesTest() override { fs::remove_all(dir_); }
    std::string AssetsDir() const override { return dir_.string(); }
    void SetUp() override {
        EngineFixture::SetUp();
        engine::RegisterTimelineTypes();
        Write("audio/horn.synth", R"({"layers": [{"notes": "F4+A4:0.4"}]})");
        Write("audio/bad.synth", "{\n  \"layers\": [{\"notes\": \"C4 Q9\"}]}");
    }
    void Write(const std::string& name, const std::string& text) {
        fs::create_directories((dir_ / name).parent_path());
        // The temporary stream closes at the end of the statement, so the text is written out
        // before the checker reads it.
        std::ofstream(dir_ / name) << text;
    }
    fs::path dir_;
};

TEST_F(SoundCuesTest, ListsEachCueAndPlacesEachBadSound) {
    // The clips stand out of time order on purpose: the one at 0.2 must be listed before the one
    // at 1.5.
    Write("levels/T/open.timeline", R"({"duration": 2, "tracks": [
    {"type": "audio", "clips": [[1.5, "audio/horn"], [0.2, "audio/missing"]]}]})");
    Write("levels/T/win.timeline", R"({"duration": 2, "tracks": [
    {"type": "audio", "clips": [{"start": 0.5, "clip": "audio/bad"}]}]})");
    std::vector<levelcheck::Problem> problems;
    const auto cues = levelcheck::SoundCues("levels/T", problems);
    std::vector<std::string> lines;
    for (const auto& c : cues) lines.push_back(c.Text());
    EXPECT_THAT(lines, ::testing::ElementsAre("open 0.20 s audio/missing", "open 1.50 s audio/horn",
                                              "win 0.50 s audio/bad"));
    std::vector<std::string> found;
    for (const auto& p : problems) found.push_back(p.Text());
    // Columns count from 1 and include the raw string's indentation: 60 is the opening quote of
    // "audio/missing", 28 the Q inside the notes string.
    EXPECT_THAT(found, ::testing::ElementsAre("levels/T/open.timeline:2:60: no sound at 'audio/missing'",
                                              "audio/bad.synth:2:28: unknown note 'Q9'"));
}

}  // namespace
