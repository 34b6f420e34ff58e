/*
 * Brings up the game for tests and looks at what it stored. A temporary asset directory links to
 * the real assets but has its own build list and levels, all made from one fixture level.
 * StartGame registers the modules' types, loads scene 0 of that list and steps until a level's
 * TimeLineMgr exists; choices can then be pressed by name. Stored values are read straight from
 * the settings database, after a save, and not through the engine's settings.
 */
#include "tests/game/GameFixture.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ads/AdsTypes.h"
#include "analytics/AnalyticsTypes.h"
#include "engine/controls/ControlsTypes.h"
#include "engine/core/Find.h"
#include "engine/core/Settings.h"
#include "engine/data/SceneManager.h"
#include "engine/render/RenderTypes.h"
#include "engine/timeline/TimelineTypes.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"
#include "game/SendMsgBtn.h"
#include "game/TimeLineMgr.h"
#include "game/shop/ShopTypes.h"
#include "l10n/L10nTypes.h"
#include "orbkit/services/TrackerTypes.h"
#include "sdk/ads/AdMediation.h"

namespace fs = std::filesystem;

namespace test {

std::string FixtureLevelFile() {
    // The asset path must not end in a slash: parent_path would then strip just the slash and the
    // result would lie inside the asset directory.
    return (fs::path(CROSSROADS_ASSET_DIR).parent_path() / "tests/game/assets/levels/Test01.scene").string();
}

// For two levels the list reads scenes/Start, levels/Test01, levels/Test02, so the start scene has
// index 0. The asset path has to be absolute, since a relative link target would be resolved from
// the temporary directory.
std::string MakeGameAssets(const std::string& prefix, int levels) {
    const std::string made = MakeTempDir(prefix);
    for (const auto& entry : fs::directory_iterator(fs::path(CROSSROADS_ASSET_DIR))) {
        const std::string name = entry.path().filename().string();
        // These two are made anew below. If they were linked, the writes would go through the
        // links and change the real assets.
        if (name == "build.json" || name == "levels") continue;
        fs::create_directory_symlink(entry.path(), fs::path(made) / name);
    }
    fs::create_directory(fs::path(made) / "levels");
    std::string list = R"({"scenes": ["scenes/Start")";
    for (int i = 1; i <= levels; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Test%02d", i);
        fs::create_symlink(FixtureLevelFile(), fs::path(made) / "levels" / (std::string(name) + ".scene"));
        list += std::string(", \"levels/") + name + "\"";
    }
    std::ofstream(fs::path(made) / "build.json") << list << "]}\n";
    return made;
}

std::string GameFixture::AssetsDir() const {
    // Built on the first call and shared by every later one in the process, so tests must not
    // alter it.
    static const std::string dir = MakeGameAssets("game-assets", kFixtureLevels);
    return dir;
}

void GameFixture::Configure(engine::EngineConfig&) {}

void PrepareGameModules() {
    engine::RegisterRenderTypes();
    engine::RegisterUITypes();
    engine::RegisterTimelineTypes();
    l10n::RegisterTypes();
    OrbKit::RegisterTrackerTypes();
    engine::RegisterControlsTypes();
    analytics::RegisterTypes();
    ads::RegisterTypes();
    game::RegisterTypes();
    shop::RegisterTypes();                             // the manager's template holds the shop's screens
    sdk::ads::AdMediation::SetWatchedByPlayer(false);  // advertisements watch themselves headless
}

void GameFixture::StartGame() {
    PrepareGameModules();
    // A failed ASSERT leaves only this function; the calling test runs on unless it checks for
    // fatal failures.
    ASSERT_TRUE(engine::SceneManager::LoadScene(0));
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(TimeLineMgr::current()); }, 10))
        << "no level came up";
}

void GameFixture::PressChoice(const std::string& name) {
    // Presses the first button of that name and stops. A missing one marks the test as failed
    // without ending it.
    for (auto& button : engine::FindObjectsOfType<SendMsgBtn>())
        if (button->name() == name) {
            button->_button->Press();
            return;
        }
    ADD_FAILURE() << "no choice " << name;
}

namespace {
template <typename T>
std::optional<T> Query(const std::string& dataDir, const std::string& column, const std::string& key) {
    // Writes out pending settings first, otherwise the file could lag behind the running game.
    engine::Settings::Save();
    sqlite3* db = nullptr;
    std::optional<T> result;
    if (sqlite3_open_v2((dataDir + "/settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // A column name cannot be a bound parameter, so it is joined into the text; callers pass
        // fixed names, while the key is bound.
        const std::string sql = "SELECT " + column + " FROM settings WHERE key = ?";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            // A missing row and a NULL column both give an empty result, as does a database that
            // cannot be opened.
            if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL) {
                if constexpr (std::is_same_v<T, double>)
                    result = sqlite3_column_double(st, 0);
                else
                    result = sqlite3_column_int64(st, 0);
            }
        }
        // Finalizing comes before closing, because sqlite3_close refuses while a statement is
        // open. Both calls accept null, and a failed open can still leave a handle to close.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}
}  // namespace

std::optional<long long> GameFixture::StoredInt(const std::string& key) {
    return Query<long long>(dataDir(), "ivalue", key);
}

std::optional<double> GameFixture::StoredFloat(const std::string& key) {
    return Query<double>(dataDir(), "fvalue", key);
}

}  // namespace test
