// `orbkit queue dump|write`, run as the built tool.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "orbkit/services/TrackQueueFile.h"
#include "tests/support/EngineFixture.h"
#include "tests/tools/track-server/ChildProcess.h"

namespace {

using OrbKit::TrackItem;
using OrbKit::TrackQueueFile;

// Runs the built command-line tool as a child process and checks its exit code, its output and the
// files it leaves. `queue write` turns JSON lines from standard input into a queue file, and
// `queue dump` prints such a file as JSON lines again. Results are compared with TrackQueueFile in
// the test process and with a Python script, so the tool is not checked only against itself.
const std::string kOrbkit = std::string(CROSSROADS_BINARY_DIR) + "/app/orbkit/orbkit";
const std::string kScript = std::string(TRACKER_TEST_DIR) + "/nrbf_queue.py";

// The dump must match this text byte for byte, so member order and escapes count. The lines cover
// an empty string beside a null, an empty value list, a negative time and a character outside
// ASCII.
constexpr const char* kLines =
    R"({"time":1700000000,"action":"level_win","v":["a","",null,"d"],"level":3,"confVersion":7,"appVersion":"1.0.0","persist":true})"
    "\n"
    R"({"time":-5,"action":"caf\u00e9","v":[],"level":0,"confVersion":0,"appVersion":"2.0","persist":true})"
    "\n";

class QueueCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp returns at once, so no folder is made and the test body does not run.
        if (test::ChildProcess::Run({kOrbkit, "--help"}).out.find("queue ") == std::string::npos)
            GTEST_SKIP() << "orbkit has no queue group yet: GROUP(Queue) in app/orbkit/CommandGroups.h";
        dir_ = test::MakeTempDir("orbkit-queue-");
    }
    void TearDown() override { test::RemoveTree(dir_); }

    // The rule for each failure: exit code 1, nothing on standard output, and exactly one line on
    // the error stream.
    static void ExpectOneLineError(const test::ChildProcess::Result& r, const std::string& text) {
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(text), std::string::npos) << r.err;
    }

    std::string dir_;
};

TEST_F(QueueCommandTest, WritesAQueueFileFromJsonLinesAndDumpsItBackTheSame) {
    const std::string file = dir_ + "/orbt.bin";
    // kLines already ends with a newline, so the added one makes an empty line. It must be
    // ignored: two events are read back below.
    auto written = test::ChildProcess::Run({kOrbkit, "queue", "write", file}, {}, std::string(kLines) + "\n");
    ASSERT_EQ(written.exitCode, 0) << written.err;
    auto dumped = test::ChildProcess::Run({kOrbkit, "queue", "dump", file});
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
    EXPECT_EQ(dumped.out, kLines);

    auto items = TrackQueueFile::Read(file);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);
    EXPECT_EQ((*items)[0].v, (OrbKit::TrackValues{"a", "", std::nullopt, "d"}));
    EXPECT_EQ((*items)[1].action, "caf\xc3\xa9");
    // A second reader, written in another language, has to accept the file as well; it prints the
    // character itself rather than the escape.
    auto independent = test::ChildProcess::Run({"/usr/bin/python3", kScript, "dump", file});
    EXPECT_EQ(independent.exitCode, 0) << independent.err;
    EXPECT_NE(independent.out.find(R"("action": "café")"), std::string::npos) << independent.out;
}

TEST_F(QueueCommandTest, DumpsAFileTheTrackerFormatWroteElsewhere) {
    // Level, confVersion and persist are left at their defaults, which the dump prints as 0, 0 and
    // true.
    TrackItem item;
    item.time = 42;
    item.action = "install";
    item.v = {"Pixel", std::nullopt};
    item.appVersion = "1.0.0";
    const std::string file = dir_ + "/orbt.bin";
    ASSERT_TRUE(TrackQueueFile::Write(file, {item}));
    auto r = test::ChildProcess::Run({kOrbkit, "queue", "dump", file});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(
        r.out,
        R"({"time":42,"action":"install","v":["Pixel",null],"level":0,"confVersion":0,"appVersion":"1.0.0","persist":true})"
        "\n");
}

TEST_F(QueueCommandTest, ReportsEachErrorInOneLine) {
    const std::string garbage = dir_ + "/garbage.bin";
    std::ofstream(garbage) << "not a queue";
    ExpectOneLineError(test::ChildProcess::Run({kOrbkit, "queue", "dump", dir_ + "/missing.bin"}),
                       "cannot read");
    ExpectOneLineError(test::ChildProcess::Run({kOrbkit, "queue", "dump", garbage}),
                       "is not a tracker queue file");
    ExpectOneLineError(test::ChildProcess::Run({kOrbkit, "queue", "dump"}), "expected one FILE");
    ExpectOneLineError(test::ChildProcess::Run({kOrbkit, "queue", "list", garbage}),
                       "unknown queue subcommand");
    struct Case {
        const char* line;
        const char* error;
    };
    for (const Case& c :
         {Case{"{oops", "line 2:"}, Case{"[1]", "not a JSON object"},
          Case{R"({"time":"5","action":"a","v":[],"level":0,"confVersion":0,"appVersion":""})",
               "\"time\" is not an integer"},
          Case{R"({"time":5,"action":"a","v":[1],"level":0,"confVersion":0,"appVersion":""})", "\"v\" holds"},
          Case{R"({"time":5,"action":"a","v":[],"level":0,"confVersion":0})", "\"appVersion\" is missing"},
          Case{R"({"time":5000000000,"action":"a","v":[],"level":0,"confVersion":0,"appVersion":""})",
               "out of range"},
          Case{R"({"time":5,"action":"a","v":[],"level":0,"confVersion":0,"appVersion":"","x":1})",
               "unknown member \"x\""}}) {
        const std::string file = dir_ + "/out.bin";
        const std::string good =
            R"({"time":1,"action":"ok","v":[],"level":0,"confVersion":0,"appVersion":""})";
        ExpectOneLineError(
            test::ChildProcess::Run({kOrbkit, "queue", "write", file}, {}, good + "\n" + c.line + "\n"),
            c.error);
        // The good first line must not be written either: the input counts as a whole. All cases
        // share one path, so a file left by any of them would be seen here.
        EXPECT_FALSE(TrackQueueFile::Read(file)) << "nothing is written when a line is bad: " << c.line;
    }
}

TEST_F(QueueCommandTest, NeitherReadsNorReplacesWhatIsNotARegularFile) {
    const std::string fifo = dir_ + "/fifo", link = dir_ + "/link", target = dir_ + "/target";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(target) << "kept";
    std::filesystem::create_symlink(target, link);
    const std::string line = R"({"time":1,"action":"ok","v":[],"level":0,"confVersion":0,"appVersion":""})";
    // Opening a pipe that has no writer would normally block, so the tool has to look at the file
    // type before it reads.
    ExpectOneLineError(test::ChildProcess::Run({kOrbkit, "queue", "dump", fifo}),
                       "a named pipe, not a regular file");
    ExpectOneLineError(test::ChildProcess::Run({kOrbkit, "queue", "dump", dir_}),
                       "a directory, not a regular file");
    ExpectOneLineError(test::ChildProcess::Run({kOrbkit, "queue", "write", fifo}, {}, line + "\n"),
                       "refusing to replace " + fifo + ": a named pipe");
    // The link points to a regular file, yet it is refused rather than followed or replaced.
    ExpectOneLineError(test::ChildProcess::Run({kOrbkit, "queue", "write", link}, {}, line + "\n"),
                       "refusing to replace " + link + ": a symbolic link");
    // symlink_status looks at the entry itself, so a link replaced by a regular file would be
    // noticed.
    EXPECT_EQ(std::filesystem::symlink_status(fifo).type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(std::filesystem::symlink_status(link).type(), std::filesystem::file_type::symlink);
    // The target behind the link must still hold its old text, which shows that nothing was
    // written through the link.
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
}

TEST_F(QueueCommandTest, DescribesItselfOnHelp) {
    auto r = test::ChildProcess::Run({kOrbkit, "queue", "--help"});
    EXPECT_EQ(r.exitCode, 0);
    // The usage text is looked for on standard output, not on the error stream, and the exit code
    // is 0.
    EXPECT_NE(r.out.find("orbkit queue dump FILE"), std::string::npos);
    EXPECT_NE(test::ChildProcess::Run({kOrbkit, "--help"}).out.find("queue"), std::string::npos);
}

}  // namespace
