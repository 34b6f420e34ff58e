// The analytics catalogue as the SDK records it: base properties in order, per-event counts in the stored
// settings, the A/B group fixed once, install once per installation, logout and online time on focus loss.
#include <sqlite3.h>

#include "analytics/AnalyzeMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace {

// The level and timeline name reach AnalyzeMgr through static sources, which outlive any one
// manager or engine. They are set after the base SetUp and survive Reboot, so a restarted manager
// reads the same values.
class AnalyzeMgrTest : public test::AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        // The lambda reads the member when it is called, not when it is set, and it holds a
        // pointer to this fixture.
        AnalyzeMgr::SetLevelSource([this] { return level; });
        AnalyzeMgr::SetTimelineNameSource([] { return std::string("choice_a"); });
    }
    // The sources are static, so they must be cleared here: the level source would otherwise point
    // to a destroyed fixture when the next test runs.
    void TearDown() override {
        AnalyzeMgr::SetLevelSource(nullptr);
        AnalyzeMgr::SetTimelineNameSource(nullptr);
        AnalyticsFixture::TearDown();
    }
    // Adds the manager and steps one frame, after which the install event has been recorded. Tests
    // that read the whole list of events therefore find "install" first.
    AnalyzeMgr& Start() {
        auto mgr = Make("InitMgr")->AddComponent<AnalyzeMgr>();
        Step();
        return *mgr;
    }
    // A stored int read through SQLite itself.
    int StoredInt(const std::string& key) {
        // Writes the settings out first, since the value is read from the database file over a
        // separate connection.
        engine::Settings::Save();
        sqlite3* db = nullptr;
        sqlite3_open((dataDir() + "/settings.db").c_str(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT ivalue FROM settings WHERE key = ?", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // The fallback of -999 keeps a missing row apart from real values such as 0 or -1.
        int value = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -999;
        // The statement has to be finalized before the connection, because sqlite3_close refuses
        // to close while one is still open.
        sqlite3_finalize(st);
        sqlite3_close(db);
        return value;
    }
    int level = 3;
};

// The order matters as well as the names: the records are parsed into ordered JSON, and Keys()
// lists them as they stand in the file.
const std::vector<std::string> kBase = {
    "#account_id", "#distinct_id", "#event_time", "deviceid",       "ip_address",       "device",   "ios",
    "version",     "curLevelBase", "bundleid",    "playerSpinBase", "playerRefillBase", "group_key"};

// Takes the list by value, so the shared kBase is left unchanged.
std::vector<std::string> With(std::vector<std::string> keys, std::initializer_list<std::string> more) {
    keys.insert(keys.end(), more);
    return keys;
}

TEST_F(AnalyzeMgrTest, WonAndLostLevelsReportEveryEventWithBaseProperties) {
    AnalyzeMgr& mgr = Start();
    mgr.OnLevelStart(3);
    mgr.OnFirstPlayNextLevel(3);
    mgr.onTimeLinePlayed("open_door");
    mgr.OnLevelWon(3, 12.5f);
    mgr.OnLevelStart(4);
    mgr.onTimeLinePlayed("jump");
    mgr.OnLevelLose(4, "none");
    Step();

    EXPECT_EQ(TrackedNames(),
              (std::vector<std::string>{"install", "level_start", "firstPlayLevel", "on_timeline_played",
                                        "level_win", "level_start", "on_timeline_played", "level_lose"}));
    struct Case {
        std::string event;
        size_t index;
        std::vector<std::string> keys;
    };
    // The index picks which occurrence to inspect; for on_timeline_played it is the second one,
    // sent before the loss. Each event puts its own count directly after the base properties, then
    // its own fields.
    for (const Case& c : std::vector<Case>{
             {"level_start", 0, With(kBase, {"level_startCount", "level"})},
             {"firstPlayLevel", 0, With(kBase, {"firstPlayLevelCount", "firstPlayLevel"})},
             {"on_timeline_played", 1, With(kBase, {"on_timeline_playedCount", "timeline_name"})},
             {"level_win", 0, With(kBase, {"level_winCount", "level"})},
             {"level_lose", 0, With(kBase, {"level_loseCount", "level", "btnName"})},
         }) {
        SCOPED_TRACE(c.event);
        auto events = Tracked(c.event);
        // Stops the test before the indexing below could run past the end of the list.
        ASSERT_GT(events.size(), c.index);
        EXPECT_EQ(Keys(events[c.index]), c.keys);
    }
    auto start = Tracked("level_start");
    EXPECT_EQ(start[1]["level"], 4);
    EXPECT_EQ(start[1]["level_startCount"], 2);
    // The event's own level is the argument of the call, while curLevelBase comes from the level
    // source. That is why the second start reports level 4 although the source still says 3.
    EXPECT_EQ(start[0]["curLevelBase"], 3);
    EXPECT_EQ(start[0]["#event_time"], "2026-12-25T12:00:00.000Z");
    EXPECT_EQ(start[0]["group_key"], AnalyzeMgr::groupId);
    EXPECT_EQ(start[0]["#distinct_id"], engine::SystemInfo::deviceUniqueIdentifier());
    EXPECT_EQ(start[0]["bundleid"], "com.crossroads.game");
    EXPECT_EQ(start[0]["playerSpinBase"], -1);
    EXPECT_EQ(Tracked("level_lose")[0]["btnName"], "none");
    EXPECT_TRUE(Logged("start 4"));
    // level_start and level_win are also set on the user profile.
    int userSets = 0;
    // Each comparison adds 0 or 1. Two level starts and one win make 3; the install's profile call
    // has the kind "user_set_once" and is not counted.
    for (auto& r : Records()) userSets += r["kind"] == "user_set";
    EXPECT_EQ(userSets, 3);
}

TEST_F(AnalyzeMgrTest, CountsAreStoredPerEventName) {
    AnalyzeMgr& mgr = Start();
    mgr.OnInterShowed(AdsFrom::Max);
    mgr.OnInterShowed(AdsFrom::Max);
    mgr.OnRewardRequest(AdsFrom::Max);
    Step();
    auto shown = Tracked("inter_showed");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1]["inter_showedCount"], 2);
    EXPECT_EQ(shown[1]["timelineName"], "choice_a");
    EXPECT_EQ(shown[1]["from"], "Max");
    // The count is stored under the bare event name, without the "Count" suffix that the property
    // carries.
    EXPECT_EQ(StoredInt("inter_showed"), 2);
    EXPECT_EQ(StoredInt("reward_request"), 1);
    auto request = Tracked("reward_request")[0];
    EXPECT_EQ(request["level"], 3);
    EXPECT_EQ(request["from"], "Max");

    Reboot();
    Start().OnInterShowed(AdsFrom::Max);
    // The restarted manager goes on from the stored 2. The record file also survives the restart,
    // so the newest event is the last one.
    EXPECT_EQ(Tracked("inter_showed").back()["inter_showedCount"], 3);
}

TEST_F(AnalyzeMgrTest, InstallIsSentOnceAcrossRestartsWithoutCount) {
    Start();
    auto install = Tracked("install");
    ASSERT_EQ(install.size(), 1u);
    // Install is the exception among the events checked here: it has no "installCount" property
    // after the base ones.
    EXPECT_EQ(Keys(install[0]), With(kBase, {"reg_time"}));
    EXPECT_EQ(install[0]["reg_time"], "2026-12-25T12:00:00.000Z");
    EXPECT_EQ(Records().back()["kind"], "user_set_once");
    Reboot();
    Start();
    // The file still holds the first start's record, so a second install would make this 2. The
    // stored value 1 is what remains of the first sending.
    EXPECT_EQ(Tracked("install").size(), 1u);
    EXPECT_EQ(StoredInt("install"), 1);
}

TEST_F(AnalyzeMgrTest, GroupIsDrawnOnceAndKept) {
    Start();
    std::string group = AnalyzeMgr::groupId;
    EXPECT_TRUE(group == "group_a" || group == "group_b");
    EXPECT_EQ(engine::Settings::GetString("group_key"), group);
    Reboot();
    // Swaps the stored group for the other one before the manager starts. Otherwise a new draw
    // that happened to give the same group, or a static groupId left from the first start, would
    // pass unnoticed.
    engine::Settings::SetString("group_key", group == "group_a" ? "group_b" : "group_a");
    std::string stored = engine::Settings::GetString("group_key");
    Start();
    EXPECT_EQ(AnalyzeMgr::groupId, stored);  // a stored group is never drawn again
}

TEST(AnalyzeMgrGroups, AboutHalfOfTheDevicesGetEachGroup) {
    int groupA = 0;
    // Fixed seeds make the outcome repeatable, and a fresh engine per seed plays the part of one
    // device. An even draw gives about 100 of 200 with a standard deviation near 7, so the limits
    // of 70 and 130 lie about four deviations out.
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        engine::EngineConfig config;
        config.randomSeed = seed;
        config.consoleLog = false;
        engine::Engine engine(config);
        auto mgr = engine::GameObject::Create("m")->AddComponent<AnalyzeMgr>();
        groupA += mgr->IsGroupA();
    }
    EXPECT_GT(groupA, 70);
    EXPECT_LT(groupA, 130);
}

TEST_F(AnalyzeMgrTest, FocusLossStoresLogoutTimeAndTheSessionsOnlineTime) {
    SetClock(2026, 12, 25, 12, 0, 0);
    Start();
    SetClock(2026, 12, 25, 12, 2, 37);
    // The session began at 12:00:00 and focus goes at 12:02:37, so the time online is 2 * 60 + 37
    // = 157 seconds.
    engine().DeliverFocus(false);
    Step();
    EXPECT_EQ(engine::Settings::GetString("last_logout_time"), "12/25/2026 12:02:37");
    // The whole session, 2 min 37 s (not just the seconds field of the clock, 37).
    EXPECT_EQ(StoredInt("onlinetime"), 157);
    auto logout = Tracked("logout");
    ASSERT_EQ(logout.size(), 1u);
    EXPECT_EQ(Keys(logout[0]), With(kBase, {"logoutCount", "last_logout_time", "onlinetime"}));
    EXPECT_EQ(logout[0]["last_logout_time"], "2026-12-25T12:02:37.000Z");
    auto records = Records();
    // A logout ends with two profile calls in this order: first the addition, which carries the
    // logout counter alone, then the plain set. The indices count from the end because the install
    // records come before them.
    EXPECT_EQ(records[records.size() - 2]["kind"], "user_add");
    EXPECT_EQ(Keys(records[records.size() - 2]["properties"]), std::vector<std::string>{"logout"});
    EXPECT_EQ(records.back()["kind"], "user_set");

    // Focus back: a new session starts; the next loss measures from there.
    SetClock(2026, 12, 25, 13, 0, 0);
    // Regaining focus restarts the measurement at 13:00:00. Without that, the next loss would also
    // count the 57 minutes spent in the background or the first session.
    engine().DeliverFocus(true);
    AdvanceClock(5);
    engine().DeliverFocus(false);
    EXPECT_EQ(Tracked("logout").back()["onlinetime"], 5);

    // The next start reads the stored logout time back.
    Reboot();
    AnalyzeMgr& again = Start();
    // The expected time is that of the second loss, 13:00 plus 5 seconds, so each logout replaces
    // the stored time of the one before.
    EXPECT_EQ(engine::DateText::Format(again._lastLogoutTime.ticks), "12/25/2026 13:00:05");
}

TEST_F(AnalyzeMgrTest, FocusIsIgnoredInTheEditorOnWindowsAndMac) {
    Start();
    for (const char* platform : {"WindowsEditor", "OSXEditor"}) {
        // The platform changes while the manager is already running, so it has to be looked up at
        // each focus change and not remembered from the start.
        Set("app.platform", platform);
        engine().DeliverFocus(false);
        EXPECT_TRUE(Tracked("logout").empty()) << platform;
        EXPECT_FALSE(engine::Settings::HasKey("last_logout_time"));
    }
    Set("app.platform", "LinuxEditor");
    engine().DeliverFocus(false);
    // Exactly one logout: the Linux editor is not exempt, and the two ignored losses left nothing
    // behind to be sent later.
    EXPECT_EQ(Tracked("logout").size(), 1u);
}

TEST_F(AnalyzeMgrTest, LoginStoresItsTimeAndReportsTheLevel) {
    AnalyzeMgr& mgr = Start();
    SetClock(2026, 12, 26, 8, 30, 0);
    mgr.OnLogin();
    Step();
    // The same moment is kept in two forms: month/day/year text in the settings, and ISO 8601 with
    // milliseconds and a Z in the event.
    EXPECT_EQ(engine::Settings::GetString("last_login_time"), "12/26/2026 08:30:00");
    auto login = Tracked("login");
    ASSERT_EQ(login.size(), 1u);
    EXPECT_EQ(login[0]["level"], 3);
    EXPECT_EQ(login[0]["last_login_time"], "2026-12-26T08:30:00.000Z");
}

TEST_F(AnalyzeMgrTest, WithoutAGameManagerTheLevelIsMinusOne) {
    // Cleared before the manager starts, so it never sees a level. Both the event's own level and
    // the base property must then fall back to -1.
    AnalyzeMgr::SetLevelSource(nullptr);
    Start().OnRewardError();
    auto error = Tracked("reward_error");
    ASSERT_EQ(error.size(), 1u);
    EXPECT_EQ(error[0]["level"], -1);
    EXPECT_EQ(error[0]["curLevelBase"], -1);
}

}  // namespace
