// Levels as data: a level added to the build list alone is played (and listed), a build list no level can
// be played from stops at the start-up scene with one line and touches nothing stored, stored values that
// would break the game are read as the nearest sound ones, and a step back with nothing to replay shows
// the lose screen again. Settings are read back through SQLite.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>

#include "engine/controls/TableView.h"
#include "engine/core/Find.h"
#include "engine/core/Settings.h"
#include "engine/data/SceneManager.h"
#include "game/TimeLineMgr.h"
#include "game/levellist/LevelList.h"
#include "game/shop/LevelHorizontalCell.h"
#include "game/shop/mulExampleViewController.h"
#include "tests/game/GameFixture.h"

namespace fs = std::filesystem;
using engine::Settings;

namespace test {
namespace {

class LevelDataTest : public GameFixture {
protected:
    std::string AssetsDir() const override { return assets_.empty() ? GameFixture::AssetsDir() : assets_; }
    // The next engine (Restart) reads these assets.
    void UseAssets(const std::string& dir) {
        assets_ = dir;
        Restart();
    }
    // Runs SQL on settings.db while the engine has nothing of its own to write (before a Restart reads it).
    void StoreSql(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dataDir() + "/settings.db").c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    int StoredRows() {
        Settings::Save();
        sqlite3* db = nullptr;
        int rows = -1;
        if (sqlite3_open_v2((dataDir() + "/settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK)
            sqlite3_exec(
                db, "SELECT COUNT(*) FROM settings",
                [](void* out, int, char** v, char**) { return *static_cast<int*>(out) = std::atoi(v[0]), 0; },
                &rows, nullptr);
        sqlite3_close(db);
        return rows;
    }
    void StartAndTap() {
        StartGame();
        Step(40);
        Press(mgr()->tapToStart);
        const float before = TimeLineMgr::StartGameTime();
        ASSERT_TRUE(
            StepUntil([&] { return TimeLineMgr::current() && TimeLineMgr::StartGameTime() != before; }, 10));
        Step(15);
    }
    // Starts the game on the assets in `dir` with only `stored` in the settings: the start-up scene is loaded
    // and stepped for a moment, the log holding what that start wrote.
    void StartOn(const std::string& dir, std::initializer_list<std::pair<const char*, int>> stored) {
        UseAssets(dir);
        Settings::DeleteAll();
        for (const auto& [key, value] : stored) Settings::SetInt(key, value);
        Settings::Save();
        ClearLog();
        PrepareGameModules();
        ASSERT_TRUE(engine::SceneManager::LoadScene(0));
        Step(10);
    }
    int ErrorLines() const {
        int n = 0;
        for (const auto& line : logs()) n += line.type == engine::LogType::Error;
        return n;
    }

    std::string assets_;
};

TEST_F(LevelDataTest, ATwentyNinthLevelAddedAsDataIsListedAndPlayedToAWin) {
    // A copy of the fixture level under a new name, and one more line in the build list: no code.
    const std::string dir = MakeGameAssets("level29", kFixtureLevels);
    fs::copy_file(FixtureLevelFile(), fs::path(dir) / "levels/Extra29.scene");
    std::string list;
    std::getline(std::ifstream(fs::path(dir) / "build.json"), list);
    list.insert(list.rfind(']'), ", \"levels/Extra29\"");
    std::ofstream(fs::path(dir) / "build.json") << list << "\n";
    Settings::SetInt("CURRENT_LEVEL", 29);
    Settings::SetInt("MAX_LEVEL", 29);
    UseAssets(dir);

    StartAndTap();
    EXPECT_EQ(InitMgr::MAX_LEVEL_INDEX(), 29);
    EXPECT_TRUE(Logged("after level 29"));
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Extra29");
    EXPECT_EQ(StoredInt("CURRENT_LEVEL"), 29);

    // The level list has a row for it: eight rows, level 29 current in the last one.
    mgr()->OnShowLevelSelect();
    Step(2);
    auto grid = engine::FindObjectOfType<levelSelectTableviewController>();
    ASSERT_TRUE(grid && grid->tableView);
    EXPECT_EQ(mulExampleViewController::cellTotalNumber(), 29);
    EXPECT_EQ(grid->tableView->rowCount(), 8);
    grid->tableView->ScrollToRow(7);
    Step();
    engine::Ref<LevelHorizontalCell> cell29;
    for (auto& cell : engine::FindObjectsOfType<LevelHorizontalCell>())
        if (cell->_levelIndex == 29) cell29 = cell;
    ASSERT_TRUE(cell29) << "no cell shows level 29";
    EXPECT_TRUE(Shown(cell29->btnCurrent));
    mgr()->OnHideLevelSelect();

    PressChoice("RunBtn");
    ASSERT_TRUE(StepUntil([&] { return Shown(mgr()->winRoot); }, 200));
    EXPECT_EQ(StoredInt("CURRENT_LEVEL"), 30);
    EXPECT_EQ(StoredInt("MAX_LEVEL"), 30);
    // Past the new last level the random one is drawn from 2 to 27 (the count less two).
    Step(70);
    Press(mgr()->nextLevelBtn);
    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene()->buildIndex() != 29; }, 10));
    const int loaded = engine::SceneManager::GetActiveScene()->buildIndex();
    EXPECT_GE(loaded, 2);
    EXPECT_LE(loaded, 27);
    EXPECT_EQ(ErrorLines(), 0);
    RemoveTree(dir);
}

TEST_F(LevelDataTest, ABuildListNoLevelCanBePlayedFromStopsAtTheStartUpSceneWithOneLine) {
    struct Case {
        const char* list;
        const char* line;  // the one error line
    };
    const Case cases[] = {
        {"{\"scenes\": [\n  \"scenes/Start\",\n  \"levels/Test01\",\n  \"levels/Missing\"\n]}",
         "build.json:4:3: no scene file levels/Missing.scene in the assets (build index 2)"},
        {"{\"scenes\": [\n  \"scenes/Start\",\n  \"levels/Test01\",\n  \"levels/Test02\",\n  "
         "\"levels/Test01\"\n]}",
         "build.json:5:3: levels/Test01 is listed twice: build index 1 and 3; a level has one build index"},
        {"{\"scenes\": [\"scenes/Start\"]}",
         "build.json:1:12: the build list holds no levels: list them after the start-up scene, "
         "\"levels/Level01\" at build index 1"},
        {"{\"scenes\": [\n  \"scenes/Start\",\n  \"levels/Gone\",\n  7\n]}",
         "build.json:3:3: no scene file levels/Gone.scene in the assets (build index 1) (and 1 more: "
         "levelcheck --all lists them)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const std::string dir = MakeGameAssets("badlist", 2);
        std::ofstream(fs::path(dir) / "build.json") << c.list;
        StartOn(dir, {{"CURRENT_LEVEL", 2}, {"coin_key", 120}});
        EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 0);
        EXPECT_FALSE(InitMgr::isInit());
        EXPECT_EQ(ErrorLines(), 1);
        EXPECT_TRUE(Logged(c.line)) << (logs().empty() ? "" : logs().back().message);
        // Nothing stored changed: the two values are as they were, and nothing was added.
        EXPECT_EQ(StoredRows(), 2);
        EXPECT_EQ(StoredInt("CURRENT_LEVEL"), 2);
        EXPECT_EQ(StoredInt("coin_key"), 120);
        RemoveTree(dir);
    }
}

// A level whose scene cannot be built is a clear data error at its place; the game goes back to the
// start-up scene with its screens, stores nothing, and does not try the level again by itself.
TEST_F(LevelDataTest, ALevelThatCannotBeBuiltFallsBackToTheStartUpScene) {
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        const char* error;
    };
    const Case cases[] = {
        {"an override that points nowhere", R"({"name": "Open", "id": "open",)",
         R"({"template": "prefabs/game/ChoiceButton", "name": "x", "overrides": {"Nowhere": {}}},
    {"name": "Open", "id": "open",)",
         "levels/Test02.scene:17:85: no object 'Nowhere' in template 'prefabs/game/ChoiceButton'"},
        {"an enum name that does not exist", R"("playOnAwake": false,)",
         R"("playOnAwake": false, "wrapMode": "Sideways",)",
         R"(levels/Test02.scene:18:123: expected a wrap mode "hold", "none" or "loop")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = MakeGameAssets("brokenlevel", 2);
        const fs::path level = fs::path(dir) / "levels" / "Test02.scene";
        std::ifstream in(fs::read_symlink(level));
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        fs::remove(level);
        std::ofstream(level) << text;
        StartOn(dir, {{"CURRENT_LEVEL", 2}, {"MAX_LEVEL", 2}});
        EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 0);
        EXPECT_TRUE(Logged(c.error)) << [&] {
            std::string all;
            for (const auto& line : logs()) all += line.message + "\n";
            return all;
        }();
        EXPECT_TRUE(Logged("level 2 (levels/Test02) cannot be played: back to the start-up scene"));
        EXPECT_EQ(CountLogged("load level 2"), 1) << "tried once, not again and again";
        EXPECT_TRUE(Shown(mgr()->beforePlayUI));
        EXPECT_EQ(StoredInt("CURRENT_LEVEL"), 2);
        EXPECT_EQ(StoredInt("MAX_LEVEL"), 2);
        // Another level still plays from the level list.
        mgr()->ReplayLevel(1);
        ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene()->buildIndex() == 1; }, 10));
        RemoveTree(dir);
    }
}

TEST_F(LevelDataTest, StoredValuesThatWouldBreakTheGameAreReadAsTheNearestSoundOnes) {
    struct Case {
        const char* name;
        const char* sql;              // rows written into settings.db before the game starts
        int warnings;                 // lines "... is not a level; level 1 is used"
        int level;                    // the level scene the start loads
        std::function<void()> after;  // what the player then does, and what is stored
    };
    auto win = [this] {
        Press(mgr()->tapToStart);
        Step(20);
        PressChoice("RunBtn");
        ASSERT_TRUE(StepUntil([&] { return Shown(mgr()->winRoot); }, 200));
    };
    const Case cases[] = {
        {"coins near the top plus a reward",
         "INSERT INTO settings VALUES ('coin_key', 0, 2147483547, NULL, NULL)", 0, 1,
         [this] {
             mgr()->AddCoin(200);
             EXPECT_EQ(StoredInt("coin_key"), INT_MAX);
             EXPECT_EQ(mgr()->getCurrentCoinNum(), INT_MAX);
         }},
        {"a level counter at the top",
         "INSERT INTO settings VALUES ('CURRENT_LEVEL', 0, 2147483647, NULL, NULL);"
         "INSERT INTO settings VALUES ('MAX_LEVEL', 0, 2147483647, NULL, NULL)",
         0, -1,
         [&, this] {
             win();
             EXPECT_EQ(StoredInt("CURRENT_LEVEL"), INT_MAX);
             EXPECT_EQ(StoredInt("MAX_LEVEL"), INT_MAX);
         }},
        {"level 0", "INSERT INTO settings VALUES ('CURRENT_LEVEL', 0, 0, NULL, NULL)", 1, 1,
         [&, this] {
             win();
             EXPECT_EQ(StoredInt("CURRENT_LEVEL"), 2);
         }},
        {"a negative level", "INSERT INTO settings VALUES ('CURRENT_LEVEL', 0, -7, NULL, NULL)", 1, 1,
         [this] { EXPECT_EQ(StoredInt("CURRENT_LEVEL"), 1); }},
        {"a level that is not a number",
         "INSERT INTO settings VALUES ('CURRENT_LEVEL', 0, 'abc', NULL, NULL)", 1, 1,
         [this] { EXPECT_EQ(StoredInt("CURRENT_LEVEL"), 1); }},
        {"a level of another type", "INSERT INTO settings VALUES ('CURRENT_LEVEL', 2, NULL, NULL, '5')", 1, 1,
         [this] { EXPECT_EQ(StoredInt("CURRENT_LEVEL"), 1); }},
        {"a highest level of 0",
         "INSERT INTO settings VALUES ('CURRENT_LEVEL', 0, 1, NULL, NULL);"
         "INSERT INTO settings VALUES ('MAX_LEVEL', 0, 0, NULL, NULL)",
         1, 1,
         [&, this] {
             EXPECT_EQ(mgr()->curPlayerMaxIndex, 1);
             EXPECT_EQ(StoredInt("MAX_LEVEL"), 1);
             win();
             EXPECT_EQ(StoredInt("MAX_LEVEL"), 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::DeleteAll();
        Settings::Save();
        StoreSql(c.sql);
        Restart();
        ClearLog();
        StartGame();
        EXPECT_EQ(CountLogged("is not a level; level 1 is used"), c.warnings);
        const int loaded = engine::SceneManager::GetActiveScene()->buildIndex();
        if (c.level > 0)
            EXPECT_EQ(loaded, c.level);
        else  // past the last level: a random one
            EXPECT_TRUE(loaded >= 2 && loaded <= kFixtureLevels - 2) << loaded;
        Step(40);
        c.after();
        EXPECT_EQ(ErrorLines(), 0);
    }
}

TEST_F(LevelDataTest, AStepBackWithNothingToReplayShowsTheLoseScreenAgain) {
    // "left" goes on without a follow-up; "hide", still shown after it, loses.
    const std::string dir = MakeGameAssets("stranded", 1);
    std::ifstream in(FixtureLevelFile());
    std::string scene((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string from = R"("nextDir": {"ref": "choose2"})";
    scene.replace(scene.find(from), from.size(), R"("nextDir": null)");
    fs::remove(fs::path(dir) / "levels/Test01.scene");
    std::ofstream(fs::path(dir) / "levels/Test01.scene") << scene;
    UseAssets(dir);

    StartAndTap();
    auto director = TimeLineMgr::current();
    PressChoice("LeftBtn");
    ASSERT_TRUE(StepUntil([&] { return director->fsm.state() == TimelineGameStates::Playing; }, 100));
    Step(30);
    PressChoice("HideBtn");
    ASSERT_TRUE(StepUntil([&] { return Shown(mgr()->loseRoot); }, 100));
    EXPECT_EQ(CountLogged("anim enter Lose"), 1);

    mgr()->rewardBackToLast();  // what retry and a paid step back do
    EXPECT_TRUE(Logged("'left' has no follow-up (nextDir) to step back to; the lose screen stays"));
    EXPECT_TRUE(Shown(mgr()->loseRoot));
    EXPECT_TRUE(Shown(mgr()->noThanksBtn));  // the way on: restart the level
    EXPECT_EQ(director->_playTimeLineOrder.size(), 2u);
    Press(mgr()->noThanksBtn);
    ASSERT_TRUE(StepUntil([&] { return TimeLineMgr::current() && TimeLineMgr::current() != director; }, 10));
    EXPECT_FALSE(Shown(mgr()->loseRoot));
    RemoveTree(dir);
}

}  // namespace
}  // namespace test
