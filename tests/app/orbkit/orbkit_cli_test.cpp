// Runs the built orbkit binary as a user would: arguments, standard input, and what comes back on
// standard output, standard error and the exit status.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "orbkit/utils/FileUtil.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

class OrbkitCli : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("orbkit_cli_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    std::string Path(const std::string& name) const { return (_dir / name).string(); }

    static std::string Slurp(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    Result Run(const std::vector<std::string>& args, const std::string& input = "") const {
        const std::string binary = std::string(CROSSROADS_BINARY_DIR) + "/app/orbkit/orbkit";
        EXPECT_TRUE(OrbKit::Utils::FileUtil::WriteAllText(Path("stdin"), input));
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, Path("stdin").c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, Path("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, Path("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        std::vector<std::string> argvStrings = {binary};
        argvStrings.insert(argvStrings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& arg : argvStrings) argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        Result result;
        const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot run " << binary;
            return result;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = Slurp(Path("stdout"));
        result.err = Slurp(Path("stderr"));
        return result;
    }

    // A failure is exit status 1 and exactly one line on standard error.
    static void ExpectFailure(const Result& result, const std::string& fragment) {
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find(fragment), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_TRUE(result.err.starts_with("orbkit: ")) << result.err;
    }

    fs::path _dir;
};

TEST_F(OrbkitCli, HelpOnEveryLevel) {
    const std::vector<std::vector<std::string>> helps = {{"--help"},
                                                         {"md5", "--help"},
                                                         {"xxtea", "--help"},
                                                         {"xxtea", "encrypt", "--help"},
                                                         {"xxtea", "decrypt", "-h"},
                                                         {"lzf", "--help"},
                                                         {"lzf", "compress", "--help"},
                                                         {"lzf", "decompress", "--help"},
                                                         {"json", "--help"},
                                                         {"json", "parse", "--help"},
                                                         {"astar", "--help"}};
    for (const auto& args : helps) {
        const Result result = Run(args);
        EXPECT_EQ(result.status, 0) << args[0];
        EXPECT_TRUE(result.out.starts_with("usage: orbkit")) << result.out;
        EXPECT_TRUE(result.err.empty());
    }
    EXPECT_NE(Run({"--help"}).out.find("astar"), std::string::npos);
}

TEST_F(OrbkitCli, UnknownOrMissingCommandsFail) {
    ExpectFailure(Run({}), "missing command");
    ExpectFailure(Run({"frobnicate"}), "unknown command 'frobnicate'");
    ExpectFailure(Run({"lzf"}), "missing subcommand");
    ExpectFailure(Run({"lzf", "squash"}), "unknown lzf subcommand");
    ExpectFailure(Run({"md5", "--bogus"}), "unknown option --bogus");
    ExpectFailure(Run({"md5", "a", "b"}), "at most one TEXT");
}

TEST_F(OrbkitCli, Md5OfTextOrStandardInput) {
    EXPECT_EQ(Run({"md5", "abc"}).out, "900150983cd24fb0d6963f7d28e17f72\n");
    EXPECT_EQ(Run({"md5"}, "message digest").out, "f96b697d7cb7938d525a2f31aaf161d0\n");
    EXPECT_EQ(Run({"md5"}).out, "d41d8cd98f00b204e9800998ecf8427e\n");
    EXPECT_EQ(Run({"md5", "--", "-x"}).status, 0);
}

TEST_F(OrbkitCli, XxteaRoundTripsAndRefusesWrongKeys) {
    const std::string plain = std::string("binary\0data \xC3\xA9\n", 15);
    const Result raw = Run({"xxtea", "encrypt", "--key", "secret"}, plain);
    ASSERT_EQ(raw.status, 0);
    EXPECT_EQ(raw.out.size(), 20u);  // 15 bytes -> four words plus the length word
    EXPECT_EQ(Run({"xxtea", "decrypt", "--key", "secret"}, raw.out).out, plain);

    const Result text =
        Run({"xxtea", "encrypt", "--key=1234567890", "--base64"},
            "Hello World! \xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\xAD\xE5\x9B\xBD\xEF\xBC\x81");
    EXPECT_EQ(text.out, "QncB1C0rHQoZ1eRiPM4dsZtRi9pNrp7sqvX76cFXvrrIHXL6\n");
    ASSERT_TRUE(OrbKit::Utils::FileUtil::WriteAllText(Path("key"), "1234567890\n"));
    EXPECT_EQ(Run({"xxtea", "decrypt", "--key-file", Path("key"), "--base64"}, text.out).out,
              "Hello World! \xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\xAD\xE5\x9B\xBD\xEF\xBC\x81");

    ExpectFailure(Run({"xxtea", "decrypt", "--key", "other"}, raw.out), "wrong key or damaged data");
    ExpectFailure(Run({"xxtea", "decrypt", "--key", "k", "--base64"}, "not base64!"), "not valid Base64");
    ExpectFailure(Run({"xxtea", "encrypt"}, "x"), "exactly one of --key and --key-file");
    ExpectFailure(Run({"xxtea", "encrypt", "--key"}, "x"), "--key needs a value");
    ExpectFailure(Run({"xxtea", "encrypt", "--key-file", Path("missing")}, "x"), "cannot read key file");
}

TEST_F(OrbkitCli, LzfCompressesToTheStreamFormatAndRefusesCorruptData) {
    const Result packed = Run({"lzf", "compress"}, std::string(100, 'b'));
    ASSERT_EQ(packed.status, 0);
    EXPECT_EQ(packed.out, std::string("\x01"
                                      "bb\xE0\x57\x00\x01"
                                      "bb",
                                      9));
    EXPECT_EQ(Run({"lzf", "decompress"}, packed.out).out, std::string(100, 'b'));
    std::string mixed;
    for (int i = 0; i < 5000; ++i) mixed += std::to_string(i * 7919 % 1000) + (i % 3 ? " " : "\n");
    EXPECT_EQ(Run({"lzf", "decompress"}, Run({"lzf", "compress"}, mixed).out).out, mixed);
    EXPECT_EQ(Run({"lzf", "compress"}).out, "");
    ExpectFailure(Run({"lzf", "decompress"},
                      "\x05"
                      "ab"),
                  "corrupt LZF data");
    ExpectFailure(Run({"lzf", "decompress"}, std::string("\x00"
                                                         "a\x20\x05",
                                                         4)),
                  "corrupt LZF data");
}

TEST_F(OrbkitCli, JsonParseRewritesWithTheFrameworkWriter) {
    EXPECT_EQ(
        Run({"json", "parse"}, "{\"a\": 1, # note\n \"b\": [1 2,,3,], \"c\": \"\xC3\xA9\", \"d\": 0.0000001}")
            .out,
        "{\"a\":1,\"b\":[1,2,3],\"c\":\"\\u00e9\",\"d\":1E-07}\n");
    EXPECT_EQ(Run({"json", "parse"}, "   ").out, "null\n");
    ExpectFailure(Run({"json", "parse"}, "{\"a\":1"), "invalid JSON");
    ExpectFailure(Run({"json", "parse"}, "[1e5]"), "malformed number");
    ExpectFailure(Run({"json", "parse"}, std::string(100000, '[')), "nested deeper");
}

TEST_F(OrbkitCli, AstarPrintsThePathOrFails) {
    ASSERT_TRUE(OrbKit::Utils::FileUtil::WriteAllText(Path("open.txt"), "111\n111\n111\n"));
    const Result path = Run({"astar", "--grid", Path("open.txt"), "--from", "0,0", "--to", "2,2"});
    EXPECT_EQ(path.status, 0);
    EXPECT_EQ(path.out, "0,0\n0,1\n0,2\n1,2\n2,2\n");
    // a wall column with one gap in row 3, Windows line endings
    ASSERT_TRUE(OrbKit::Utils::FileUtil::WriteAllText(Path("wall.txt"), "101\r\n101\r\n101\r\n111\r\n"));
    EXPECT_EQ(Run({"astar", "--grid", Path("wall.txt"), "--from", "0,0", "--to", "2,0"}).out,
              "0,0\n0,1\n0,2\n0,3\n1,3\n2,3\n2,2\n2,1\n2,0\n");
    ASSERT_TRUE(OrbKit::Utils::FileUtil::WriteAllText(Path("closed.txt"), "101\n101\n"));
    ExpectFailure(Run({"astar", "--grid", Path("closed.txt"), "--from", "0,0", "--to", "2,0"}), "no path");
    ASSERT_TRUE(OrbKit::Utils::FileUtil::WriteAllText(Path("ragged.txt"), "111\n11\n"));
    ExpectFailure(Run({"astar", "--grid", Path("ragged.txt"), "--from", "0,0", "--to", "1,1"}),
                  "grid line 2");
    ASSERT_TRUE(OrbKit::Utils::FileUtil::WriteAllText(Path("letters.txt"), "1x1\n"));
    ExpectFailure(Run({"astar", "--grid", Path("letters.txt"), "--from", "0,0", "--to", "2,0"}),
                  "expected 0 or 1");
    ExpectFailure(Run({"astar", "--grid", Path("open.txt"), "--from", "0;0", "--to", "1,1"}),
                  "--from wants X,Y");
    ExpectFailure(Run({"astar", "--grid", Path("missing.txt"), "--from", "0,0", "--to", "1,1"}),
                  "cannot read grid");
    ExpectFailure(Run({"astar", "--from", "0,0", "--to", "1,1"}), "missing option --grid");
}

}  // namespace
