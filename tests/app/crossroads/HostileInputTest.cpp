// The programs on hostile files and numbers, as a user (or an attacker) could hand them over: each run
// ends at once with a clear error, or goes on with the sound behaviour, never hangs or eats the memory.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "tests/support/EngineFixture.h"
#include "tests/tools/track-server/ChildProcess.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

const std::string kBin = CROSSROADS_BINARY_DIR;
const std::string kGame = kBin + "/app/crossroads/crossroads";
const std::string kOrbkit = kBin + "/app/orbkit/orbkit";

class HostileInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::MakeTempDir("hostile-");
        data = dir + "/data";
        fs::create_directory(data);
    }
    void TearDown() override { test::RemoveTree(dir); }
    void Fifo(const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; }
    // The game's assets, with a folder of hostile scenes beside them.
    std::string HostileAssets() {
        const std::string assets = dir + "/assets";
        if (!fs::create_directory(assets)) return assets;  // made by an earlier case
        for (const auto& entry : fs::directory_iterator(CROSSROADS_ASSET_DIR))
            fs::create_directory_symlink(entry.path(), assets + "/" + entry.path().filename().string());
        fs::create_directory(assets + "/hostile");
        // 3 GB that take no room on the disk: only a read of the whole would notice.
        fs::resize_file((std::ofstream(assets + "/hostile/Huge.scene"), assets + "/hostile/Huge.scene"),
                        3ull << 30);
        fs::create_symlink("/dev/zero", assets + "/hostile/Zero.scene");
        return assets;
    }
    std::vector<std::string> Game(std::vector<std::string> args) {
        args.insert(args.begin(), {kGame, "--headless", "--data-dir", data});
        return args;
    }

    std::string dir, data;
};

TEST_F(HostileInputTest, SpecialFilesAreRefusedAtOnce) {
    struct Case {
        const char* what;
        std::function<std::vector<std::string>()> run;
        int exitCode;
        std::string message;
    };
    const std::string pipe = dir + "/pipe";
    Fifo(pipe);
    const Case cases[] = {
        {"an endless device as input script",
         [&] {
             return Game({"--input-script", "/dev/zero"});
         },
         2, "cannot read /dev/zero: a device, not a regular file"},
        {"a named pipe as input script",
         [&] {
             return Game({"--input-script", pipe});
         },
         2, "cannot read " + pipe + ": a named pipe, not a regular file"},
        {"a folder as input script",
         [&] {
             return Game({"--input-script", dir});
         },
         2, "cannot read " + dir + ": a directory, not a regular file"},
        {"a named pipe to record to",
         [&] {
             return Game({"--record", pipe});
         },
         2, "cannot write " + pipe + ": a named pipe, not a regular file"},
        {"a sparse 3 GB scene",
         [&] {
             return Game({"--assets", HostileAssets(), "--scene", "hostile/Huge"});
         },
         1, "larger than 67108864 bytes"},
        {"a scene linked to an endless device",
         [&] {
             return Game({"--assets", HostileAssets(), "--scene", "hostile/Zero"});
         },
         2, "cannot load scene 'hostile/Zero'"},
        {"an endless device as key file",
         [&] {
             return std::vector<std::string>{kOrbkit, "xxtea", "encrypt", "--key-file", "/dev/zero"};
         },
         1, "cannot read key file /dev/zero: a device, not a regular file"},
        {"a named pipe as key file",
         [&] {
             return std::vector<std::string>{kOrbkit, "xxtea", "encrypt", "--key-file", pipe};
         },
         1, "cannot read key file " + pipe + ": a named pipe, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = test::ChildProcess::Run(c.run(), {}, "plain text");
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
        EXPECT_THAT(r.out + r.err, HasSubstr(c.message));
    }
}

// The stand-in SDKs' record files as named pipes: start-up goes on (one warning each), the game runs.
TEST_F(HostileInputTest, RecordFilesThatAreNamedPipesDoNotHoldUpStartUp) {
    Fifo(data + "/analytics.ndjson");
    Fifo(data + "/social.ndjson");
    const auto r = test::ChildProcess::Run(Game({"--frames", "120"}));
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string all = r.out + r.err;
    for (const char* file : {"/analytics.ndjson", "/social.ndjson"})
        EXPECT_THAT(all, HasSubstr("cannot write " + data + file + ": a named pipe, not a regular file"));
    EXPECT_THAT(all, HasSubstr("ran 120 frames"));
}

// Numbers that would freeze the game are refused (command line) or replaced by the default with one
// warning (deployment settings); a misspelt section or key is one warning each.
TEST_F(HostileInputTest, NumbersThatWouldFreezeTheGameAndUnknownSettings) {
    for (const char* frameTime : {"nan", "1e-300", "0", "-1", "inf", "1e30", "0.01x"}) {
        SCOPED_TRACE(frameTime);
        const auto r = test::ChildProcess::Run(Game({"--frame-time", frameTime}));
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_THAT(r.err, HasSubstr("--frame-time needs seconds from 0.0001 to 10"));
    }
    const std::string config = dir + "/user.toml";
    std::ofstream(config) << "[trackr]\nbase_url = \"http://x\"\n[tracker]\ntiemout = 5\n"
                             "[ad_mediation]\ninit_delay = 1e30\n[social]\ninit_delay = inf\n";
    const auto r = test::ChildProcess::Run(Game({"--frames", "120", "--config", config}));
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string all = r.out + r.err;
    for (const std::string& line :
         {"config: " + config + ":1: unknown section [trackr]",
          "config: " + config + ":4: unknown key 'tracker.tiemout'",
          std::string("config: ad_mediation.init_delay = 1e30 is out of range (0 to 3600)"),
          std::string("config: social.init_delay = inf is out of range (0 to 3600)")}) {
        const size_t first = all.find(line);
        EXPECT_NE(first, std::string::npos) << line;
        EXPECT_EQ(all.find(line, first + 1), std::string::npos) << "more than once: " << line;
    }
    EXPECT_THAT(all, Not(HasSubstr("unknown key 'trackr.base_url'")));  // said with its section
}

}  // namespace
