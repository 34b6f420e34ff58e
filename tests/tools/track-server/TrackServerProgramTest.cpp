// The track-server program itself: its options, its port line, its key handling and --print.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "tests/support/EngineFixture.h"
#include "tests/tools/track-server/ChildProcess.h"
#include "tools/track-server/TrackMessage.h"

namespace {

// posix_spawn takes this path as it is and does not search PATH, so it has to name the built
// program in full.
const std::string kBinary = std::string(CROSSROADS_BINARY_DIR) + "/tools/track-server/track-server";
constexpr const char* kKey = "never-print-me-7f3a";
// The signature covers these exact bytes, so the same constant has to be both signed and sent.
constexpr const char* kBody =
    R"({"app":"crossroads","client":"Android","uid":"dev-1","confVersion":0,"ver":"1.0.0","fbid":"fb",)"
    R"("events":[{"action":"install","level":0,"time":"1700000000","v1":"Pixel"}]})";

int PortOf(const std::string& line) {
    const std::string prefix = "listening on 127.0.0.1:";
    if (line.rfind(prefix, 0) != 0) return -1;
    return std::stoi(line.substr(prefix.size()));
}

class TrackServerProgram : public ::testing::Test {
protected:
    void SetUp() override { dir_ = test::MakeTempDir("track-server-program-"); }
    void TearDown() override { test::RemoveTree(dir_); }
    std::string dir_;
};

TEST_F(TrackServerProgram, HelpDescribesTheOptions) {
    auto r = test::ChildProcess::Run({kBinary, "--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* option : {"--host", "--port", "--key", "TRACK_SERVER_KEY", "--db", "--print",
                               "--fail-every", "--close-every", "--delay-ms"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

TEST_F(TrackServerProgram, RefusesToStartWithoutAKeyOrWithABadOption) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    for (const Case& c : {Case{{kBinary, "--db", ":memory:"}, "no sign key"},
                          Case{{kBinary, "--port", "70000", "--key", "k"}, "--port"},
                          Case{{kBinary, "--bogus"}, "unknown option --bogus"},
                          Case{{kBinary, "--print", "--db", "/nonexistent/x.db"}, "no database"}}) {
        // The entry replaces a TRACK_SERVER_KEY inherited from the shell, which could otherwise
        // let the first case start. Run waits without a limit for the child to end, so a server
        // that did start would hang the test here.
        auto r = test::ChildProcess::Run(c.args, {"TRACK_SERVER_KEY="});
        EXPECT_EQ(r.exitCode, 1) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(TrackServerProgram, ServesOnThePortItPrintsWithTheKeyFromTheEnvironmentAndNeverPrintsIt) {
    const std::string db = dir_ + "/events.db";
    test::ChildProcess server;
    // Port 0 asks the system for a free port, so the number has to come from the printed line.
    ASSERT_TRUE(server.Start({kBinary, "--port", "0", "--db", db, "--verbose"},
                             {std::string("TRACK_SERVER_KEY=") + kKey}));
    // Waiting for this line takes the place of a sleep before connecting. ReadLine removes it from
    // the child's buffer, so Finish will not return it again.
    auto line = server.ReadLine();
    ASSERT_TRUE(line);
    const int port = PortOf(*line);
    ASSERT_GT(port, 0) << *line;

    httplib::Client client("127.0.0.1", port);
    auto good = client.Post("/track.do", {{"sign", trackserver::Md5Hex(std::string(kBody) + kKey)}}, kBody,
                            "application/json");
    auto bad = client.Post("/track.do", {{"sign", trackserver::Md5Hex(std::string(kBody) + "guess")}}, kBody,
                           "application/json");
    ASSERT_TRUE(good && bad);
    EXPECT_EQ(good->status, 200);
    EXPECT_EQ(bad->status, 401);

    // Finish reads until both streams close, which does not happen while the server runs, so the
    // signal has to come first.
    server.Kill(SIGTERM);
    auto r = server.Finish();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The first line is added back because ReadLine has already taken it out of the output.
    EXPECT_EQ((*line + r.out + r.err).find(kKey), std::string::npos);
    // Two requests were sent, but the refused one is not counted as accepted.
    EXPECT_NE(r.err.find("1 requests accepted"), std::string::npos) << r.err;

    // Another process reads the file after the server has exited, so the event must have reached
    // the file and not just the server's memory.
    auto printed = test::ChildProcess::Run({kBinary, "--db", db, "--print"});
    EXPECT_EQ(printed.exitCode, 0) << printed.err;
    EXPECT_NE(printed.out.find(R"("action":"install","level":0,"time":"1700000000","values":{"v1":"Pixel"})"),
              std::string::npos)
        << printed.out;
    EXPECT_NE(printed.out.find(R"("fbid":"fb")"), std::string::npos);
}

TEST_F(TrackServerProgram, TheKeyOptionWinsOverTheEnvironment) {
    test::ChildProcess server;
    // A port of its own: on the default one the game's tracker in other tests may post too, shifting the
    // count that --fail-every goes by.
    ASSERT_TRUE(server.Start({kBinary, "--port", "0", "--key", kKey, "--db", ":memory:", "--fail-every", "2"},
                             {"TRACK_SERVER_KEY=other"}));
    auto line = server.ReadLine();
    ASSERT_TRUE(line);
    httplib::Client client("127.0.0.1", PortOf(*line));
    // Signed with the option's key: had the environment's "other" won, the first post would get
    // 401 instead of 200.
    const std::string sign = trackserver::Md5Hex(std::string(kBody) + kKey);
    auto first = client.Post("/track.do", {{"sign", sign}}, kBody, "application/json");
    auto second = client.Post("/track.do", {{"sign", sign}}, kBody, "application/json");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->status, 200);
    EXPECT_EQ(second->status, 500);  // --fail-every 2
    // SIGINT has to end the server with exit code 0, just as SIGTERM does in the test above.
    server.Kill(SIGINT);
    EXPECT_EQ(server.Finish().exitCode, 0);
}

}  // namespace
