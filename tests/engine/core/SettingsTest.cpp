// Stored settings: defaults, types, surviving a restart, and surviving a kill in the middle of writing.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include "engine/core/Settings.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class SettingsTest : public test::EngineFixture {};

TEST_F(SettingsTest, DefaultsTypesAndRestart) {
    EXPECT_EQ(Settings::GetInt("coin_key", 0), 0);
    EXPECT_EQ(Settings::GetInt("CURRENT_LEVEL", 1), 1);
    Settings::SetInt("coin_key", -300);
    Settings::SetFloat("OLD_PER", 70.0f);
    Settings::SetString("group_key", "group_b");
    Settings::SetString("empty", "");
    EXPECT_EQ(Settings::GetFloat("coin_key", 5.0f), 5.0f);  // another type: the default
    Step();                                                 // committed at the end of the frame
    Restart();
    EXPECT_EQ(Settings::GetInt("coin_key", 0), -300);
    EXPECT_EQ(Settings::GetFloat("OLD_PER", 0), 70.0f);
    EXPECT_EQ(Settings::GetString("group_key", ""), "group_b");
    EXPECT_TRUE(Settings::HasKey("empty"));
    Settings::DeleteKey("coin_key");
    Settings::Save();
    Restart();
    EXPECT_FALSE(Settings::HasKey("coin_key"));
    EXPECT_EQ(Settings::GetString("group_key", ""), "group_b");
}

TEST_F(SettingsTest, WritesOfTheFrameAreKeptEvenWithoutAStepWhenTheEngineCloses) {
    Settings::SetInt("UNLOCK3", 1);
    Restart();  // the engine's shutdown commits
    EXPECT_EQ(Settings::GetInt("UNLOCK3", 0), 1);
}

bool DatabaseIntact(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return false;
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
              sqlite3_step(st) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

// A child process writes in a loop and reports every commit through a pipe; it is killed at a random
// moment. Every value it reported must be there, and the file must be sound.
TEST(SettingsKillTest, EveryCommittedValueSurvivesAKill) {
    std::string dir = test::MakeTempDir("crossroads-kill-");
    std::string path = dir + "/settings.db";
    int previous = -1;
    for (int round = 0; round < 25; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            Log::SetConsoleEnabled(false);
            Settings store(path);
            int start = store.Int("counter", -1) + 1;
            for (int i = start;; ++i) {
                store.Put("counter", i);
                store.Put("value" + std::to_string(i % 50), std::string(100 + i % 300, static_cast<char>('a' + i % 26)));
                store.Put("float", static_cast<float>(i) / 2);
                if (!store.Commit()) _exit(3);
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
            }
        }
        close(fds[1]);
        int last = -1, got = 0, wanted = 5 + (round * 7) % 40;
        for (int n = 0; n < wanted && read(fds[0], &got, sizeof got) == sizeof got; ++n) last = got;
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // Drain what was reported between our last read and the kill.
        while (read(fds[0], &got, sizeof got) == sizeof got) last = got;
        close(fds[0]);

        ASSERT_TRUE(DatabaseIntact(path)) << "round " << round;
        Log::SetConsoleEnabled(false);
        Settings check(path);
        int counter = check.Int("counter", -1);
        EXPECT_GE(counter, last) << "round " << round;
        EXPECT_GT(counter, previous) << "round " << round;
        EXPECT_EQ(check.Float("float", -1), static_cast<float>(counter) / 2);
        EXPECT_EQ(check.String("value" + std::to_string(counter % 50), ""),
                  std::string(100 + counter % 300, static_cast<char>('a' + counter % 26)));
        previous = counter;
    }
    test::RemoveTree(dir);
}

}  // namespace
