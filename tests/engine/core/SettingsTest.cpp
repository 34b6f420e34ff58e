// Stored settings: defaults, types, surviving a restart, and surviving a kill in the middle of writing.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <gmock/gmock.h>

#include "engine/core/Settings.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SmallDisk.h"

using namespace engine;

namespace {

// Checks that stored settings reach the disk and come back. The fixture tests go through the
// engine's own store with static calls and reopen it with Restart, or open Settings on a file of
// their own and call Put and Commit directly. The last test forks a writer, kills it and compares
// what it reported with what the file holds, so commits must be durable and all-or-nothing.
class SettingsTest : public test::EngineFixture {};

// Binary mode keeps the bytes as they are for comparison; a file that can't be opened reads as an
// empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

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

// A database that is damaged or belongs to something else is kept aside, never deleted; the game starts
// with fresh settings that it can save, and says so once.
TEST_F(SettingsTest, ADamagedOrForeignDatabaseIsKeptAsideAndAFreshOneStarted) {
    auto withSql = [](const char* sql) {
        return [sql](const std::string& path) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        };
    };
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* problem;
    };
    // The first case is no SQLite file at all; the other two are valid databases, so only a look
    // at their tables can reject them.
    const Case cases[] = {
        {"garbage", [](const std::string& path) { std::ofstream(path) << std::string(8192, 'x'); },
         "file is not a database"},
        {"another program's", withSql("CREATE TABLE users (name TEXT); INSERT INTO users VALUES ('ann')"),
         "holds tables of another program"},
        {"another layout", withSql("CREATE TABLE settings (key TEXT, value TEXT)"),
         "holds a settings table of another layout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = test::MakeTempDir("settings-damaged-");
        const std::string path = dir + "/settings.db";
        c.make(path);
        const std::string before = ReadAll(path);
        ClearLog();
        {
            // This scope closes the store before the file is opened again below, so the 5 read
            // there comes from disk.
            Settings settings(path);
            settings.Put("coin_key", 5);
            EXPECT_TRUE(settings.Commit());
        }
        EXPECT_EQ(CountLogged("settings: " + path + " cannot be used (" + c.problem + "); kept as " + path +
                              ".damaged-1, starting with fresh settings"),
                  1);
        EXPECT_EQ(ReadAll(path + ".damaged-1"), before);
        Settings reopened(path);
        EXPECT_EQ(reopened.Int("coin_key", 0), 5);
        // Still one message after the second open: the fresh file is accepted silently.
        EXPECT_EQ(CountLogged("settings: "), 1);
        test::RemoveTree(dir);
    }
}

TEST_F(SettingsTest, WritesOfTheFrameAreKeptEvenWithoutAStepWhenTheEngineCloses) {
    Settings::SetInt("UNLOCK3", 1);
    Restart();  // the engine's shutdown commits
    EXPECT_EQ(Settings::GetInt("UNLOCK3", 0), 1);
}

long long FileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// On a disk of 512 KB: the write-ahead log stays small however many commits there are; a full disk
// fails the commits (one error line, one saveFailed), keeps the progress in memory and saves it as soon
// as there is room again; a read-only disk is read (the player keeps level 11), and says once that it
// cannot save.
TEST_F(SettingsTest, ASmallFullOrReadOnlyDiskKeepsTheProgress) {
    {
        test::SmallDisk disk(512 * 1024);
        if (!disk.ok()) GTEST_SKIP() << disk.why();
        const std::string path = disk.dir() + "/settings.db";
        Settings store(path);
        long long largestLog = 0;
        for (int i = 0; i < 2000; ++i) {
            store.Put("value" + std::to_string(i % 40), std::string(3000, static_cast<char>('a' + i % 26)));
            ASSERT_TRUE(store.Commit()) << i;
            largestLog = std::max(largestLog, FileSize(path + "-wal"));
        }
        EXPECT_LE(largestLog, Settings::kWalLimitBytes + 16 * 1024) << "largest log " << largestLog;
        RecordProperty("largest_wal_bytes", std::to_string(largestLog));

        ClearLog();
        int raised = 0;
        store.saveFailed.Add([&](const std::string&) { ++raised; });
        disk.Fill();
        for (int level = 1; level <= 13; ++level) {
            store.Put("MAX_LEVEL", level);
            store.Put("value" + std::to_string(level), std::string(4000, 'z'));  // the log must grow
            store.Commit();  // the first may still fit in the room the log already has
        }
        EXPECT_TRUE(store.saveFailing());
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(CountLogged("settings: cannot save: " + path), 1);
        EXPECT_EQ(store.Int("MAX_LEVEL", 0), 13);  // the session goes on with its progress
        disk.Unfill();
        EXPECT_TRUE(store.Commit());  // the next frame's retry
        EXPECT_FALSE(store.saveFailing());
        EXPECT_EQ(CountLogged("settings: saving works again"), 1);
        {
            Settings reopened(path);
            EXPECT_EQ(reopened.Int("MAX_LEVEL", 0), 13);
        }
    }

    // A read-only data folder: closed cleanly (no log file), or killed with the last writes still in the
    // log (read through it).
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "closed cleanly");
        test::SmallDisk disk(512 * 1024);
        const std::string path = disk.dir() + "/settings.db";
        if (killed) {
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                Log::SetConsoleEnabled(false);
                Settings store(path);
                store.Put("CURRENT_LEVEL", 11);
                store.Put("coin_key", 400);
                _exit(store.Commit() ? 0 : 1);  // no checkpoint on the way out: the values stay in the log
            }
            int status = 0;
            waitpid(pid, &status, 0);
            ASSERT_EQ(status, 0);
            ASSERT_GT(FileSize(path + "-wal"), 0);
        } else {
            Settings store(path);
            store.Put("CURRENT_LEVEL", 11);
            store.Put("coin_key", 400);
            ASSERT_TRUE(store.Commit());
        }
        ASSERT_TRUE(disk.MakeReadOnly());
        ClearLog();
        Settings store(path);
        EXPECT_EQ(store.Int("CURRENT_LEVEL", 1), 11);
        EXPECT_EQ(store.Int("coin_key", 0), 400);
        EXPECT_TRUE(store.saveFailing());
        for (int frame = 0; frame < 100; ++frame) {
            store.Put("coin_key", 400 + frame);
            EXPECT_FALSE(store.Commit());
        }
        EXPECT_EQ(store.Int("coin_key", 0), 499);
        EXPECT_EQ(CountLogged("settings: "), 1);
        EXPECT_EQ(CountLogged("settings: cannot save: " + path + " can only be read"), 1);
    }
}

// What a copy of the data folder (the browser's IndexedDB write-back) relies on: after a checkpoint the
// database file alone holds every committed value and the log is empty.
TEST(SettingsCheckpointTest, FoldsTheLogIntoTheDatabaseAndEmptiesIt) {
    const std::string dir = test::MakeTempDir("settings-checkpoint-");
    const std::string path = dir + "/settings.db";
    {
        Settings settings(path);
        for (int i = 0; i < 50; ++i) {
            settings.Put("key" + std::to_string(i), i);
            ASSERT_TRUE(settings.Commit());
        }
        ASSERT_GT(std::filesystem::file_size(path + "-wal"), 0u);
        ASSERT_TRUE(settings.Checkpoint());
        EXPECT_EQ(std::filesystem::file_size(path + "-wal"), 0u);
        // The database alone, as a copy taken now would have it.
        std::filesystem::copy_file(path, dir + "/copy.db");
    }
    Settings copy(dir + "/copy.db");
    EXPECT_EQ(copy.Int("key49", -1), 49);
    EXPECT_EQ(copy.Int("key0", -1), 0);
    test::RemoveTree(dir);
}

// What the browser's write-back relies on to ask for a copy only after a frame that wrote: every change of
// the files moves the write count, and a frame with nothing to commit does not.
TEST(SettingsWriteCountTest, MovesWheneverTheFilesChangeAndOnlyThen) {
    const std::string dir = test::MakeTempDir("settings-writes-");
    const std::string path = dir + "/settings.db";
    auto files = [&] {
        std::string stamp;
        for (const std::string& name : {path, path + "-wal"})
            if (std::filesystem::exists(name))
                stamp += std::to_string(std::filesystem::last_write_time(name).time_since_epoch().count()) +
                         ":" + std::to_string(std::filesystem::file_size(name)) + ":" + ReadAll(name) + ";";
        return stamp;
    };
    Settings store(path);
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"nothing pending", [&] { store.Commit(); }},
        {"a value", [&] { store.Put("coin_key", 200), store.Commit(); }},
        {"the same value again", [&] { store.Put("coin_key", 200), store.Commit(); }},
        {"a removal", [&] { store.Remove("coin_key"), store.Commit(); }},
        {"a removal of nothing", [&] { store.Remove("absent"), store.Commit(); }},
        {"everything removed", [&] { store.Put("a", 1), store.Commit(), store.RemoveAll(), store.Commit(); }},
        {"a checkpoint", [&] { store.Put("b", 2.5f), store.Commit(), store.Checkpoint(); }},
        {"nothing pending after a checkpoint", [&] { store.Commit(); }},
    };
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        const std::string before = files();
        const uint64_t writes = store.writeCount();
        step();
        if (files() != before) {
            EXPECT_NE(store.writeCount(), writes);
        }
        if (std::string(what).starts_with("nothing")) {
            EXPECT_EQ(store.writeCount(), writes);
        }
    }
    test::RemoveTree(dir);
}

bool DatabaseIntact(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return false;
    sqlite3_stmt* st = nullptr;
    // A sound database answers with the single row ok. The && chain reads the column only after a
    // row has arrived, and finalize accepts the null statement that a failed prepare leaves.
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
                store.Put("value" + std::to_string(i % 50),
                          std::string(100 + i % 300, static_cast<char>('a' + i % 26)));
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
