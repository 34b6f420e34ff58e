// Kills a process that tracks and saves in a loop, many times over, and checks that every queue file it
// leaves is readable and holds every event that had been saved.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <random>

#include "orbkit/services/TrackQueueFile.h"
#include "tests/support/EngineFixture.h"
#include "tests/tools/track-server/ChildProcess.h"

namespace {

const std::string kChild =
    std::string(CROSSROADS_BINARY_DIR) + "/tests/orbkit/services/tracker/tracker_crash_child";
const std::string kScript = std::string(TRACKER_TEST_DIR) + "/nrbf_queue.py";

off_t FileSize(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_size : -1;
}

size_t CountAfter(const std::string& line, const std::string& prefix) {
    if (line.rfind(prefix, 0) != 0) return SIZE_MAX;
    return std::stoul(line.substr(prefix.size()));
}

TEST(TrackerCrash, EveryQueueFileAKillLeavesIsReadableAndKeepsWhatWasSaved) {
    const std::string dir = test::MakeTempDir("tracker-crash-");
    const std::string file = dir + "/orbt.bin";
    std::mt19937 random(20240611);
    size_t saved = 0;  // events the child reported as saved before it was killed
    constexpr int kRuns = 30;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        test::ChildProcess child;
        ASSERT_TRUE(child.Start({kChild, dir, CROSSROADS_ASSET_DIR}));
        auto first = child.ReadLine();
        ASSERT_TRUE(first);
        const size_t loaded = CountAfter(*first, "loaded ");
        ASSERT_NE(loaded, SIZE_MAX) << *first;
        EXPECT_GE(loaded, saved) << "an event that was saved came back missing";

        // Some runs kill it right after a save it reported (by then it is tracking and writing the next
        // one); the others watch the folder and kill it in the middle of a write: once the temporary
        // file shows, or once the queue file is seen shorter than it was (a writer that truncates in place).
        const int saves = std::uniform_int_distribution<int>(1, 6)(random);
        for (int i = 0; i < saves; ++i) {
            auto line = child.ReadLine();
            ASSERT_TRUE(line);
            saved = CountAfter(*line, "saved ");
            ASSERT_NE(saved, SIZE_MAX) << *line;
        }
        if (run % 2 == 1) {
            const off_t full = FileSize(file);
            int linesSince = 0;
            while (linesSince < 20) {
                if (FileSize(file + ".tmp") >= 0) break;
                const off_t now = FileSize(file);
                if (now >= 0 && now < full) break;
                if (auto line = child.ReadLine(0)) {
                    saved = CountAfter(*line, "saved ");
                    ++linesSince;
                }
            }
        }
        child.Kill(SIGKILL);
        auto result = child.Finish();
        EXPECT_EQ(result.signal, SIGKILL);

        std::string error;
        auto items = OrbKit::TrackQueueFile::Read(file, &error);
        ASSERT_TRUE(items) << error;
        ASSERT_GE(items->size(), saved);
        for (size_t i = 0; i < items->size(); ++i) ASSERT_EQ((*items)[i].action, "e" + std::to_string(i));
    }
    auto dump = test::ChildProcess::Run({"/usr/bin/python3", kScript, "dump", file});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_GE(static_cast<size_t>(std::count(dump.out.begin(), dump.out.end(), '\n')), saved);
    test::RemoveTree(dir);
}

}  // namespace
