// The game executable as a user runs it: options, the headless runner, errors.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>

#include "tests/app/crossroads/RunCrossroads.h"
#include "tests/support/EngineFixture.h"

using ::testing::HasSubstr;

namespace {

using test::Crossroads;
using test::Outcome;

// Each test starts the built game as a child process through Crossroads and judges it only by its
// exit status and its merged stdout and stderr text. The fixture gives every test its own
// temporary folder, removed afterwards, which serves as the game's data folder and holds the
// assets and settings files a test makes up. Where a test pins the status, 2 means the command
// line or a file it names was refused, and 1 means a run that was accepted but failed.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override { dir = test::MakeTempDir("crossroads-runner-"); }
    void TearDown() override { test::RemoveTree(dir); }
    std::string dir;
};

TEST_F(RunnerTest, HelpListsTheOptions) {
    Outcome r = Crossroads("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--headless", "--frames", "--scene", "--data-dir"})
        EXPECT_THAT(r.output, HasSubstr(option));
}

TEST_F(RunnerTest, RunsTheStartUpSceneHeadless) {
    Outcome r = Crossroads("--headless --frames 5 --data-dir " + dir);
    EXPECT_EQ(r.status, 0) << r.output;
    // The start-up scene makes the game manager and hands over to the current level.
    EXPECT_THAT(r.output, HasSubstr("cur level is 1"));
    // The scene named here is the one at the end of the run, so the hand-over from the start-up
    // scene has to fit within the five frames.
    EXPECT_THAT(r.output, HasSubstr("ran 5 frames; scene 'Level01'"));
}

TEST_F(RunnerTest, RunsASceneByNameWithReferencesAndTemplates) {
    // 130 frames leave a margin past frame 121, where the scene writes its second message.
    Outcome r = Crossroads("--headless --frames 130 --scene scenes/Sample --data-dir " + dir);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("sample scene started"));
    EXPECT_THAT(r.output, HasSubstr("sample scene at frame 121"));
    // A missing text alone proves little; the two messages above show that the scene did run.
    EXPECT_THAT(r.output, ::testing::Not(HasSubstr("hidden started")));
}

TEST_F(RunnerTest, BadInputIsOneClearLineAndAFailureStatus) {
    EXPECT_EQ(Crossroads("--record").status, 2);
    Outcome unwritable =
        Crossroads("--headless --frames 1 --record /nonexistent/dir/session.txt --data-dir " + dir);
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_THAT(unwritable.output, HasSubstr("cannot write /nonexistent/dir/session.txt"));
    // There is no frame limit here, so the test relies on the option being refused before a game
    // starts.
    Outcome unknown = Crossroads("--bogus");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_THAT(unknown.output, HasSubstr("unknown option --bogus"));
    Outcome missing = Crossroads("--headless --frames 1 --scene NoSuchScene --data-dir " + dir);
    EXPECT_NE(missing.status, 0);
    EXPECT_THAT(missing.output, HasSubstr("NoSuchScene"));
    Outcome frames = Crossroads("--frames many");
    EXPECT_EQ(frames.status, 2);
}

TEST_F(RunnerTest, AutoplayWinsLevelsAndReportsEachOne) {
    Outcome r = Crossroads("--headless --autoplay 2 --seed 3 --data-dir " + dir);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("level 1: "));
    EXPECT_THAT(r.output, HasSubstr("level 2: "));
    EXPECT_THAT(r.output, HasSubstr("autoplay: 2 of 2 levels won"));
    EXPECT_THAT(r.output, HasSubstr("0 error lines in the log"));

    // Out of frames before the level is won: a failure, said so.
    Outcome cut = Crossroads("--headless --autoplay 1 --frames 30 --data-dir " + dir + "/other");
    // The command line was valid and the run fell short, hence 1 and not 2. The separate data
    // folder keeps this run apart from what the two won levels left behind.
    EXPECT_EQ(cut.status, 1);
    EXPECT_THAT(cut.output, HasSubstr("autoplay: 0 of 1 levels won"));

    // In order: a zero count, no count, a count that is no number, a seed without autoplay, and a
    // negative seed. After the bare --autoplay comes --headless, which must not be taken as its
    // count.
    for (const char* bad :
         {"--autoplay 0", "--autoplay", "--autoplay x", "--seed 4", "--autoplay 1 --seed -1"}) {
        Outcome b = Crossroads(std::string(bad) + " --headless --data-dir " + dir);
        EXPECT_EQ(b.status, 2) << bad;
        EXPECT_THAT(b.output, HasSubstr("try --help")) << bad;
    }
}

// --autoplay-all plays every level of the build list, in order: over a build of three levels, three lines.
TEST_F(RunnerTest, AutoplayAllPlaysEveryLevelOfTheBuildInOrder) {
    namespace fs = std::filesystem;
    const fs::path assets = fs::path(dir) / "assets";
    fs::create_directories(assets);
    // build.json must not be linked: writing the short list below would go through the link and
    // overwrite the real asset file.
    for (const auto& entry : fs::directory_iterator(CROSSROADS_ASSET_DIR))
        if (entry.path().filename() != "build.json")
            fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
    // Four scenes but three levels: the start scene does not count towards the "3 of 3" expected
    // below.
    std::ofstream(assets / "build.json")
        << R"({"scenes": ["scenes/Start", "levels/Level01", "levels/Level02", "levels/Level03"]})";
    Outcome r = Crossroads("--headless --autoplay-all --seed 5 --assets " + assets.string() + " --data-dir " +
                           dir + "/data");
    EXPECT_EQ(r.status, 0) << r.output;
    const size_t one = r.output.find("level 1: "), two = r.output.find("level 2: "),
                 three = r.output.find("level 3: ");
    // Checking only the third is enough. npos is the largest size_t, so a missing first or second
    // line makes one of the comparisons below fail.
    ASSERT_NE(three, std::string::npos) << r.output;
    EXPECT_LT(one, two);
    EXPECT_LT(two, three);
    EXPECT_THAT(r.output, HasSubstr("autoplay: 3 of 3 levels won"));
}

// A scene named on the command line that fails to build stops the game with a failure status.
TEST_F(RunnerTest, ASceneThatCannotBeBuiltStopsTheGame) {
    std::filesystem::create_directories(dir + "/assets/scenes");
    std::filesystem::create_directories(dir + "/assets/config");
    std::filesystem::copy_file(std::string(CROSSROADS_ASSET_DIR) + "/config/default.toml",
                               dir + "/assets/config/default.toml");
    std::ofstream(dir + "/assets/build.json") << R"({"scenes": ["scenes/Broken"]})";
    std::ofstream(dir + "/assets/scenes/Broken.scene") << "{\"objects\": [\n {\"nmae\": \"A\"}]}";
    // The failure status must not depend on whether frames remain after the scene fails to build.
    for (const char* frames : {"1", "5"}) {
        Outcome r = Crossroads(std::string("--headless --frames ") + frames + " --assets " + dir +
                               "/assets --scene Broken --data-dir " + dir);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_THAT(r.output, HasSubstr("scenes/Broken.scene:2:11: unknown object member 'nmae'"));
        EXPECT_THAT(r.output, HasSubstr("scene 'Broken' could not be built"));
    }
}

// A settings file named on the command line that cannot be read stops the game before it starts.
TEST_F(RunnerTest, ASettingsFileThatCannotBeReadStopsTheGame) {
    std::string bad = dir + "/bad.toml";
    FILE* f = std::fopen(bad.c_str(), "w");
    std::fputs("[net\n", f);
    std::fclose(f);
    struct Case {
        std::string file;
        const char* error;
    };
    // One case each for a path that does not exist, a folder, and a readable file with a malformed
    // first line.
    for (const Case& c :
         {Case{dir + "/missing.toml", "No such file or directory"},
          Case{dir, "a directory, not a regular file"}, Case{bad, "bad.toml:1: bad section header"}}) {
        Outcome r = Crossroads("--headless --frames 1 --data-dir " + dir + " --config " + c.file);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_THAT(r.output, HasSubstr(c.error));
        EXPECT_THAT(r.output, ::testing::Not(HasSubstr("ran 1 frames")));
    }
}

}  // namespace
