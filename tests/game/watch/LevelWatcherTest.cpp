// Hot reload as a designer meets it, in the window front-end (SDL's dummy video driver, paced by the real
// clock as on a display): a caption, then a timeline's duration, are saved while the level runs and show
// in the restarted level; a broken scene file shows its error, at file:line:column, instead of the level;
// the mended file brings the level back. Progress is kept throughout. Each change is timed from the save
// to the first frame that shows it (the figures are printed; the test holds them to a few frames).
#include <SDL.h>
#include <gmock/gmock.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "app/frontend/WindowFrontend.h"
#include "engine/core/Find.h"
#include "engine/core/Settings.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "game/TimeLineMgr.h"
#include "game/watch/LevelWatcher.h"
#include "sdk/ads/AdMediation.h"
#include "tests/game/GameFixture.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kCaptionKey = "level.01.q1";
// At 60 frames a second the goal of half a second is 30 frames; a watcher that polls every frame needs two
// or three (the save is seen, the level is built at the end of that frame, drawn on the next).
constexpr long kMaxFramesToShow = 6;

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = Read(file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << ": " << from;
    text.replace(at, from.size(), to);
    std::ofstream(file) << text;
}

// The fixture's assets with a level whose opening timeline is a file of its own and whose question is a
// caption of the (copied, so editable) text tables.
std::string MakeWatchAssets() {
    const fs::path dir = test::MakeGameAssets("watch", 2);
    std::string scene = Read(test::FixtureLevelFile());
    const std::string open = R"("fields": {"timeline": {"duration": 1, "tracks": []}})";
    scene.replace(scene.find(open), open.size(), R"("fields": {"timeline": "levels/Test01/open"})");
    const std::string firstButton = R"({"name": "LeftBtn")";
    scene.replace(
        scene.find(firstButton), 0,
        R"({"name": "Question", "components": [)"
        R"({"type": "RectTransform", "fields": {"anchoredPosition": [0, 200], "sizeDelta": [500, 100]}},)"
        R"( {"type": "Text"}, {"type": "LocalText", "fields": {"localizationKey": "level.01.q1"}}]},)"
        "\n        ");
    fs::remove(dir / "levels/Test01.scene");
    std::ofstream(dir / "levels/Test01.scene") << scene;
    fs::create_directory(dir / "levels/Test01");
    std::ofstream(dir / "levels/Test01/open.timeline") << "{\"duration\": 1, \"tracks\": []}\n";
    fs::remove(dir / "localization");
    fs::copy(fs::path(CROSSROADS_ASSET_DIR) / "localization", dir / "localization",
             fs::copy_options::recursive);
    return dir.string();
}

bool TextShown(const std::string& text) {
    for (auto& t : engine::FindObjectsOfType<engine::Text>())
        if (t->text == text) return true;
    return false;
}
bool TextMatches(const std::regex& pattern) {
    for (auto& t : engine::FindObjectsOfType<engine::Text>())
        if (std::regex_search(t->text, pattern)) return true;
    return false;
}

class LevelWatcherTest : public test::GameFixture {
protected:
    LevelWatcherTest() : dir_(MakeWatchAssets()) {}
    ~LevelWatcherTest() override { test::RemoveTree(dir_); }
    std::string AssetsDir() const override { return dir_; }

    std::string dir_;
};

TEST_F(LevelWatcherTest, ASavedChangeRestartsTheLevelWithItAndADataErrorShowsUntilMended) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    StartGame();
    mgr()->AddCoin(70);
    Step(40);
    Press(mgr()->tapToStart);
    Step(5);
    watch::LevelWatcher watcher;
    Step();
    ASSERT_EQ(watcher.level(), "levels/Test01");
    EXPECT_THAT(watcher.files(), ::testing::Contains(dir_ + "/levels/Test01/open.timeline"));
    EXPECT_THAT(watcher.files(), ::testing::Contains(dir_ + "/localization/commontext/English_local.json"));
    EXPECT_FALSE(TextShown("Umbrella or not?"));

    const fs::path sceneFile = fs::path(dir_) / "levels/Test01.scene";
    const std::string goodScene = Read(sceneFile);
    struct Change {
        const char* what;
        std::function<void()> save;
        std::function<bool()> shown;
        long frames = -1;  // from the save to the first frame showing it
        double ms = 0;
    };
    const std::regex placed(R"(levels/Test01\.scene:\d+:\d+: )");
    std::vector<Change> changes = {
        {"a caption",
         [&] {
             Replace(fs::path(dir_) / "localization/commontext/English_local.json",
                     "\"It's raining! What do you take?\"", "\"Umbrella or not?\"");
         },
         [] { return TextShown("Umbrella or not?"); }},
        {"a timeline's duration",
         [&] {
             Replace(fs::path(dir_) / "levels/Test01/open.timeline", "\"duration\": 1,",
                     "\"duration\": 2.5,");
         },
         [] {
             auto director = TimeLineMgr::current();
             return director && director->fistDir && director->fistDir->duration() == 2.5;
         }},
        {"a broken scene file",
         [&] { Replace(sceneFile, R"("name": "Director",)", R"("name": "Director")"); },
         [&] {
             auto* scene = engine::SceneManager::GetActiveScene();
             return scene->name() == watch::LevelWatcher::kErrorScene && TextMatches(placed);
         }},
        {"the mended scene file", [&] { std::ofstream(sceneFile) << goodScene; },
         [] {
             return engine::SceneManager::GetActiveScene()->buildIndex() == 1 && TimeLineMgr::current() &&
                    TextShown("Umbrella or not?");
         }},
    };

    size_t next = 0;
    long savedAt = -1;
    std::chrono::steady_clock::time_point savedTime;
    frontend::WindowOptions options;
    options.windowWidth = 540;
    options.windowHeight = 960;
    options.maxFrames = 60 * 20;  // a bound only: the run ends when the last change has shown
    options.beforeFrame = [&](long frame) {
        if (next >= changes.size()) return;
        Change& c = changes[next];
        if (savedAt < 0) {
            if (frame % 20 != 0) return;  // a moment of play between saves
            c.save();
            savedAt = frame;
            savedTime = std::chrono::steady_clock::now();
            return;
        }
        if (!c.shown()) return;
        c.frames = frame - savedAt;
        c.ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - savedTime).count();
        savedAt = -1;
        if (++next == changes.size()) engine::Application::Quit();
    };
    sdk::ads::AdMediation::SetWatchedByPlayer(true);
    ASSERT_EQ(frontend::RunWindow(engine(), options), 0);

    for (const Change& c : changes) {
        std::printf("hot reload: %s shown %ld frames (%.0f ms) after the save\n", c.what, c.frames, c.ms);
        RecordProperty(std::string("ms: ") + c.what, static_cast<int>(c.ms));
        EXPECT_GE(c.frames, 1) << c.what << " never showed";
        EXPECT_LE(c.frames, kMaxFramesToShow) << c.what;
    }
    EXPECT_EQ(watcher.reloads(), 4);
    EXPECT_TRUE(watcher.errors().empty());
    EXPECT_TRUE(Logged("watch: levels/Test01.scene changed; levels/Test01 has 1 data error"));
    // Progress kept: the coins, the level counter.
    EXPECT_EQ(StoredInt("coin_key"), 70);
    EXPECT_EQ(StoredInt("CURRENT_LEVEL"), 1);
    EXPECT_EQ(mgr()->curLevelIndex, 1);
    EXPECT_FALSE(Shown(mgr()->beforePlayUI));
}

}  // namespace
