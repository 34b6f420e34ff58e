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

// Each test starts the built command-line tool as a separate process and checks its exit status
// and its two output streams. Run writes the input to a file in the test's own directory, spawns
// the program with its three standard streams tied to files there, waits for it to end and reads
// the results back. ExpectFailure then checks the shape that refused commands share. Because Run
// reuses the same three file names, runs within one test must follow one another; a Result holds
// copies, so it outlives the next run.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The status stays -1 when the program could not be started or was ended by a signal, so such a
// run matches neither the expected 0 nor the expected 1.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Owns one scratch directory per test, which holds the stream files of Run and the key and grid
// files that the tests write.
class OrbkitCli : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name together keep test processes running side by side out
        // of each other's files. The name comes from current_test_info(), which is set only while
        // a test runs, so this belongs in SetUp.
        _dir = fs::temp_directory_path() / ("orbkit_cli_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    std::string Path(const std::string& name) const { return (_dir / name).string(); }

    // Binary mode keeps NUL bytes and line endings as the tool wrote them. A file that cannot be
    // opened reads as an empty string, not as an error.
    static std::string Slurp(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // Runs orbkit with args, or the program `command` (its first word the program) when it is given.
    Result Run(const std::vector<std::string>& args, const std::string& input = "",
               const std::vector<std::string>& command = {}) const {
        // posix_spawn, unlike posix_spawnp, does not search PATH, so the program must be given as
        // a path: the built binary, or a command such as /bin/sh.
        const std::string binary =
            command.empty() ? std::string(CROSSROADS_BINARY_DIR) + "/app/orbkit/orbkit" : command.front();
        // Files instead of pipes let the child write any amount without blocking while the parent
        // sits in waitpid, and no second thread is needed to feed its input.
        EXPECT_TRUE(OrbKit::Utils::FileUtil::WriteAllText(Path("stdin"), input));
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The open action copies the path it is given, so the temporary string from Path may die
        // at the end of the statement.
        posix_spawn_file_actions_addopen(&actions, 0, Path("stdin").c_str(), O_RDONLY, 0);
        // O_TRUNC matters because an earlier run in the same test may have left longer output in
        // this file.
        posix_spawn_file_actions_addopen(&actions, 1, Path("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, Path("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        // By convention argv[0] is the program itself. A given command brings its own first word
        // and arguments, and args are appended after them.
        std::vector<std::string> argvStrings = command.empty() ? std::vector<std::string>{binary} : command;
        argvStrings.insert(argvStrings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // These pointers refer into argvStrings, which must not grow or change until the spawn is
        // done. The list has to end with a null pointer.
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
        // WEXITSTATUS has a meaning only after a normal exit. A crash becomes -1 here, so it
        // cannot pass for the tool's own failure status of 1.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = Slurp(Path("stdout"));
        result.err = Slurp(Path("stderr"));
        return result;
    }

    // A failure is exit status 1 and exactly one line on standard error.
    static void ExpectFailure(const Result& result, const std::string& fragment) {
        // These checks do not stop the test, so one call can report a wrong status and a wrong
        // message together. Counting newlines also catches a message that lacks its line end.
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
    // Help goes to standard output with status 0, and standard error stays empty, at the top level
    // as well as below a command and a subcommand.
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
    // After "--" the word -x is taken as text to digest; without it, a leading dash would make it
    // an option.
    EXPECT_EQ(Run({"md5", "--", "-x"}).status, 0);
}

TEST_F(OrbkitCli, XxteaRoundTripsAndRefusesWrongKeys) {
    // The explicit length is needed because the text holds a NUL, at which a plain C string would
    // end: 6 + 1 + 5 + 2 + 1 = 15 bytes.
    const std::string plain = std::string("binary\0data \xC3\xA9\n", 15);
    const Result raw = Run({"xxtea", "encrypt", "--key", "secret"}, plain);
    ASSERT_EQ(raw.status, 0);
    EXPECT_EQ(raw.out.size(), 20u);  // 15 bytes -> four words plus the length word
    EXPECT_EQ(Run({"xxtea", "decrypt", "--key", "secret"}, raw.out).out, plain);

    // The 31 bytes of text fill eight words; with the length word that is 36 bytes, which Base64
    // turns into exactly 48 characters without padding. This also covers the --key=VALUE spelling.
    const Result text =
        Run({"xxtea", "encrypt", "--key=1234567890", "--base64"},
            "Hello World! \xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\xAD\xE5\x9B\xBD\xEF\xBC\x81");
    EXPECT_EQ(text.out, "QncB1C0rHQoZ1eRiPM4dsZtRi9pNrp7sqvX76cFXvrrIHXL6\n");
    // The key file ends in a newline that the key used for encrypting did not have, so decryption
    // works only if that newline is dropped.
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
    // Control byte 01 announces two literal bytes. E0 57 00 is a long back-reference of 7 + 87 + 2
    // = 96 bytes at distance 1, and two more literals end the stream: 2 + 96 + 2 = 100. The length
    // 9 keeps the embedded NUL.
    EXPECT_EQ(packed.out, std::string("\x01"
                                      "bb\xE0\x57\x00\x01"
                                      "bb",
                                      9));
    EXPECT_EQ(Run({"lzf", "decompress"}, packed.out).out, std::string(100, 'b'));
    std::string mixed;
    for (int i = 0; i < 5000; ++i) mixed += std::to_string(i * 7919 % 1000) + (i % 3 ? " " : "\n");
    EXPECT_EQ(Run({"lzf", "decompress"}, Run({"lzf", "compress"}, mixed).out).out, mixed);
    EXPECT_EQ(Run({"lzf", "compress"}).out, "");
    // Control byte 05 promises six literal bytes, but only two follow.
    ExpectFailure(Run({"lzf", "decompress"},
                      "\x05"
                      "ab"),
                  "corrupt LZF data");
    // After the single literal 'a', 20 05 asks for three bytes from distance 6, while only one
    // byte of output exists.
    ExpectFailure(Run({"lzf", "decompress"}, std::string("\x00"
                                                         "a\x20\x05",
                                                         4)),
                  "corrupt LZF data");
}

TEST_F(OrbkitCli, JsonParseRewritesWithTheFrameworkWriter) {
    // The reader accepts a # comment and missing, doubled or trailing commas; the writer gives
    // compact text, escapes non-ASCII letters and writes small numbers with an exponent.
    EXPECT_EQ(
        Run({"json", "parse"}, "{\"a\": 1, # note\n \"b\": [1 2,,3,], \"c\": \"\xC3\xA9\", \"d\": 0.0000001}")
            .out,
        "{\"a\":1,\"b\":[1,2,3],\"c\":\"\\u00e9\",\"d\":1E-07}\n");
    EXPECT_EQ(Run({"json", "parse"}, "   ").out, "null\n");
    ExpectFailure(Run({"json", "parse"}, "{\"a\":1"), "invalid JSON");
    ExpectFailure(Run({"json", "parse"}, "[1e5]"), "malformed number");
    // The depth must be refused with a message: a stack overflow would end the process by a signal
    // and give status -1.
    ExpectFailure(Run({"json", "parse"}, std::string(100000, '[')), "nested deeper");
}

TEST_F(OrbkitCli, AstarPrintsThePathOrFails) {
    ASSERT_TRUE(OrbKit::Utils::FileUtil::WriteAllText(Path("open.txt"), "111\n111\n111\n"));
    const Result path = Run({"astar", "--grid", Path("open.txt"), "--from", "0,0", "--to", "2,2"});
    EXPECT_EQ(path.status, 0);
    // Several shortest paths of five cells exist, so this also fixes which one is chosen: first
    // down along Y, then across along X. Steps go to the four neighbours, and both ends are
    // printed.
    EXPECT_EQ(path.out, "0,0\n0,1\n0,2\n1,2\n2,2\n");
    // a wall column with one gap in row 3, Windows line endings
    ASSERT_TRUE(OrbKit::Utils::FileUtil::WriteAllText(Path("wall.txt"), "101\r\n101\r\n101\r\n111\r\n"));
    // Column 1 is open only in row 3, so the path goes down, through the gap and up again: nine
    // cells. A carriage return counted as a cell would fail the grid instead.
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
    // coordinates whose distance would not fit an int
    for (const char* far : {"2147483647,0", "0,-2147483648"}) {
        ExpectFailure(Run({"astar", "--grid", Path("open.txt"), "--from", far, "--to", "0,0"}), "beyond");
        ExpectFailure(Run({"astar", "--grid", Path("open.txt"), "--from", "0,0", "--to", far}), "beyond");
    }
}

// Large inputs in little memory: the tool runs with at most 256 MiB of address space and is fed from a
// generator, so the inputs and outputs are larger than what it may hold. What streams succeeds; what
// cannot stream fails with one clear line, before it runs out of memory.
TEST_F(OrbkitCli, LargeInputsStreamOrAreRefusedInBoundedMemory) {
    const std::string tool = std::string(CROSSROADS_BINARY_DIR) + "/app/orbkit/orbkit";
    auto shell = [&](const std::string& generator, const std::string& command,
                     const std::string& after = "") {
    // The address sanitizer reserves far more address space than any limit: there only the results count.
#if defined(__SANITIZE_ADDRESS__)
        const std::string limit;
#else
        // The shell's limit is in KiB, 262144 KiB being 256 MiB, and it is inherited by every
        // process of the pipeline, the generator included.
        const std::string limit = "ulimit -v 262144; ";
#endif
        // A pipeline's status is that of its last command: the tool's own when `after` is empty,
        // otherwise that of the program it is piped into.
        const std::string script = limit + generator + " | " + tool + " " + command + after;
        return Run({}, "", {"/bin/sh", "-c", script});
    };
    const std::string zeros = "head -c 314572800 /dev/zero";  // 300 MiB
    // md5 digests whatever length streams in.
    const Result md5 = shell(zeros, "md5");
    EXPECT_EQ(md5.status, 0) << md5.err;
    EXPECT_EQ(md5.out, "0d97a9cd8bbd7ce75a2a76bb06258915\n");  // of 300 MiB of zero bytes
    // An LZF stream of 1 MiB that stands for 350 MB of output, then breaks: decompressed as it comes, the
    // output before the break is written and the break is reported.
    const std::string lzf =
        "python3 -c \"import sys; o=sys.stdout.buffer; o.write(b'\\x00a'); "
        "o.write(b'\\xe0\\xff\\x00' * 1398101); o.write(b'\\xe0')\"";
    const Result unpacked = shell(lzf, "lzf decompress", " | wc -c");
    // This is the status of wc, so the tool's failure shows only in the message on standard error.
    EXPECT_EQ(unpacked.status, 0);
    // One literal byte, then 1398101 references of 7 + 255 + 2 = 264 bytes each: 369098665 bytes.
    EXPECT_EQ(unpacked.out, std::to_string(1 + 264ull * 1398101) + "\n");
    EXPECT_NE(unpacked.err.find("orbkit: corrupt LZF data (LZF: data ends inside a back-reference)"),
              std::string::npos)
        << unpacked.err;
    // What must be held whole is bounded.
    for (const char* command : {"json parse", "lzf compress", "xxtea encrypt --key k"}) {
        const Result r = shell(zeros, command);
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_EQ(r.err, "orbkit: standard input is larger than 64 MiB, the most this command reads\n")
            << command;
    }
    // The limit counts decoded bytes: 100 MiB of text in lines of 76 characters decodes to about
    // 74 MiB, still above 64 MiB.
    const Result base64 =
        shell("base64 -w 76 /dev/zero | head -c 104857600", "xxtea decrypt --key k --base64");
    EXPECT_EQ(base64.err, "orbkit: the ciphertext is larger than 64 MiB, the most xxtea decrypts\n");
    // A one-row grid of 20 million cells is refused before anything is made for its cells.
    const std::string row = Path("row.txt");
    const Result made = Run({}, "", {"/bin/sh", "-c", "head -c 20000000 /dev/zero | tr '\\0' 1 > " + row});
    ASSERT_EQ(made.status, 0);
    const Result grid = shell("true", "astar --grid " + row + " --from 0,0 --to 5,0");
    EXPECT_EQ(grid.err,
              "orbkit: grid of 20000000 x 1 cells is larger than 4194304 cells, the most astar searches\n");
}

// Base64 ciphertext read in pieces decodes as a whole, wherever the pieces end; padding only ends it.
TEST_F(OrbkitCli, XxteaDecryptsLongBase64TextReadInPieces) {
    std::string plain;
    for (int i = 0; i < 200000; ++i) plain += static_cast<char>('a' + i * 7 % 26);
    const Result text = Run({"xxtea", "encrypt", "--key", "k", "--base64"}, plain);
    ASSERT_EQ(text.status, 0);
    std::string wrapped;
    // Since 61 is not a multiple of 4, line breaks fall inside Base64 groups of four, which the
    // decoder has to carry across them.
    for (std::size_t i = 0; i < text.out.size(); i += 61) wrapped += text.out.substr(i, 61) + "\r\n";
    EXPECT_TRUE(Run({"xxtea", "decrypt", "--key", "k", "--base64"}, wrapped).out == plain);
    std::string padded = text.out.substr(0, 100000);
    // Index 80000 is a multiple of 4, so the padding sign opens a group and more data follows it.
    padded[80000] = '=';
    ExpectFailure(Run({"xxtea", "decrypt", "--key", "k", "--base64"}, padded + text.out.substr(100000)),
                  "not valid Base64");
}

}  // namespace
