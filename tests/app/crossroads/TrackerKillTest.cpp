// The game killed again and again while it talks to the real tracking backend: every acknowledged event is
// stored once. Each round starts the game headless, waits (on the data folder's changes, not a clock)
// until the tracker has saved its queue with nothing left in it, and kills it with SIGKILL.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orbkit/services/TrackQueueFile.h"
#include "tests/support/EngineFixture.h"
#include "tests/tools/track-server/ChildProcess.h"

extern char** environ;

namespace {

const std::string kGame = std::string(CROSSROADS_BINARY_DIR) + "/app/crossroads/crossroads";
const std::string kServer = std::string(CROSSROADS_BINARY_DIR) + "/tools/track-server/track-server";
constexpr const char* kKey = "kill-test-key";

std::map<std::string, int> StoredActions(const std::string& db) {
    std::map<std::string, int> counts;
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(handle, 5000);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(handle, "SELECT action, COUNT(*) FROM events GROUP BY action", -1, &st,
                               nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                counts[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int(st, 1);
        sqlite3_finalize(st);
    }
    sqlite3_close(handle);
    return counts;
}

// The game, headless for far longer than a round lasts, its output in a file of the test's folder.
pid_t StartGame(const std::string& dataDir, const std::string& log, int port) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back("CROSSROADS_TRACKER_BASE_URL=http://127.0.0.1:" + std::to_string(port) + "/track.do");
    env.push_back(std::string("CROSSROADS_TRACKER_SIGN_KEY=") + kKey);
    const std::vector<std::string> args = {kGame,        "--headless", "--frames",
                                           "1000000000", "--data-dir", dataDir};
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, kGame.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

TEST(TrackerKillTest, RepeatedKillsStoreEachAcknowledgedEventOnce) {
    const std::string dir = test::MakeTempDir("tracker-kill-");
    const std::string dataDir = dir + "/data", db = dir + "/events.db";
    ASSERT_EQ(::mkdir(dataDir.c_str(), 0755), 0);
    test::ChildProcess server;
    ASSERT_TRUE(
        server.Start({kServer, "--port", "0", "--db", db}, {std::string("TRACK_SERVER_KEY=") + kKey}));
    const std::optional<std::string> line = server.ReadLine();
    ASSERT_TRUE(line && line->rfind("listening on 127.0.0.1:", 0) == 0) << line.value_or("no line");
    const int port = std::stoi(line->substr(line->rfind(':') + 1));

    constexpr int kKills = 20;
    for (int round = 1; round <= kKills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        ASSERT_GE(watch, 0);
        ASSERT_GE(inotify_add_watch(watch, dataDir.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
        const pid_t game = StartGame(dataDir, dir + "/game.log", port);
        ASSERT_GT(game, 0);
        // Done when the queue file holds nothing and the backend has this run's device_info: everything
        // this run tracked so far was acknowledged, and the file says so.
        bool settled = false;
        while (!settled) {
            pollfd p{watch, POLLIN, 0};
            ASSERT_GT(::poll(&p, 1, 60000), 0) << "the tracker never emptied its queue file";
            char buffer[4096];
            while (::read(watch, buffer, sizeof buffer) > 0) {
            }
            const auto queue = OrbKit::TrackQueueFile::Read(dataDir + "/orbt.bin");
            settled = queue && queue->empty() && StoredActions(db)["device_info"] >= round;
        }
        ::kill(game, SIGKILL);
        ::waitpid(game, nullptr, 0);
        ::close(watch);
    }
    std::map<std::string, int> stored = StoredActions(db);
    EXPECT_EQ(stored["install"], 1);
    EXPECT_EQ(stored["device_info"], kKills);
    int duplicates = 0;
    for (const auto& [action, count] : stored)
        if (action == "install" || action == "device_info")
            duplicates += count - (action == "install" ? 1 : kKills);
    RecordProperty("kills", kKills);
    RecordProperty("duplicates", duplicates);
    test::RemoveTree(dir);
}

}  // namespace
