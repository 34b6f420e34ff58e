// The game executable as a user runs it: options, the headless runner, errors.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>

#include "tests/support/EngineFixture.h"

using ::testing::HasSubstr;

namespace {

struct Outcome {
    int status;
    std::string output;
};

Outcome Crossroads(const std::string& args) {
    std::string cmd = std::string(CROSSROADS_BINARY_DIR) + "/app/crossroads/crossroads " + args + " 2>&1";
    Outcome r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override { dir = test::MakeTempDir("crossroads-runner-"); }
    void TearDown() override { test::RemoveTree(dir); }
    std::string dir;
};

TEST_F(RunnerTest, HelpListsTheOptions) {
    Outcome r = Crossroads("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--headless", "--frames", "--scene", "--data-dir"}) EXPECT_THAT(r.output, HasSubstr(option));
}

TEST_F(RunnerTest, RunsTheStartUpSceneHeadless) {
    Outcome r = Crossroads("--headless --frames 5 --data-dir " + dir);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("ran 5 frames; scene 'Start'"));
}

TEST_F(RunnerTest, RunsASceneByNameWithReferencesAndTemplates) {
    Outcome r = Crossroads("--headless --frames 130 --scene Sample --data-dir " + dir);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("sample scene started"));
    EXPECT_THAT(r.output, HasSubstr("sample scene at frame 121"));
    EXPECT_THAT(r.output, ::testing::Not(HasSubstr("hidden started")));
}

TEST_F(RunnerTest, BadInputIsOneClearLineAndAFailureStatus) {
    Outcome unknown = Crossroads("--bogus");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_THAT(unknown.output, HasSubstr("unknown option --bogus"));
    Outcome missing = Crossroads("--headless --frames 1 --scene NoSuchScene --data-dir " + dir);
    EXPECT_NE(missing.status, 0);
    EXPECT_THAT(missing.output, HasSubstr("NoSuchScene"));
    Outcome frames = Crossroads("--frames many");
    EXPECT_EQ(frames.status, 2);
}

// A scene named on the command line that fails to build stops the game with a failure status.
TEST_F(RunnerTest, ASceneThatCannotBeBuiltStopsTheGame) {
    std::filesystem::create_directories(dir + "/assets/scenes");
    std::filesystem::create_directories(dir + "/assets/config");
    std::filesystem::copy_file(std::string(CROSSROADS_ASSET_DIR) + "/config/default.toml",
                               dir + "/assets/config/default.toml");
    std::ofstream(dir + "/assets/build.json") << R"({"scenes": ["scenes/Broken"]})";
    std::ofstream(dir + "/assets/scenes/Broken.scene") << "{\"objects\": [\n {\"nmae\": \"A\"}]}";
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
