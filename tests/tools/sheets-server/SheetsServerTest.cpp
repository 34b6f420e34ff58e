// The stand-in's own parsing (CSV cells, the title literal of a file query), and `orbkit sheet` run as a
// user would against the sheets-server program serving the sample spreadsheet.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>

#include "tests/tools/http/SlowClients.h"
#include "tools/sheets-server/SheetData.h"
#include "tools/sheets-server/SheetsServer.h"

// Checks the sheet parsers directly, then the server over loopback HTTP, then the built programs
// as child processes. The server runs inside the test process, while Spawn starts a program, waits
// for its end and hands back its exit status and both output streams. The command-line tool
// reaches the in-process server through environment variables that carry its address and
// credentials, so the server must be started before that environment is put together.
extern char** environ;

namespace {

using ::testing::HasSubstr;

TEST(SheetData, CsvCellsWithQuotesAndNumbers) {
    // Mixes both line endings. The unquoted 3,5 splits into two cells, which gives that row three,
    // and the last line is a row of empty cells; the line feed that ends it adds no fifth row.
    const auto sheet =
        sheetsserver::ParseWorksheetCsv("Name,Price\r\n\"Cape, red\",12\n\"say \"\"hi\"\"\",3,5\n,\n", "W");
    ASSERT_EQ(sheet.rows.size(), 4u);
    EXPECT_EQ(sheet.rows[1][0].text, "Cape, red");
    EXPECT_EQ(sheet.rows[1][1].number, 12.0);
    EXPECT_EQ(sheet.rows[2][0].text, "say \"hi\"");
    EXPECT_EQ(sheet.rows[2].size(), 3u);
    EXPECT_FALSE(sheet.rows[0][1].number);
    EXPECT_EQ(sheet.rows[3][0].text, "");
    EXPECT_THROW(sheetsserver::ParseWorksheetCsv("\"open", "W"), std::runtime_error);
    EXPECT_EQ(sheetsserver::FormatNumber(12), "12");
    EXPECT_EQ(sheetsserver::FormatNumber(0.1), "0.1");
}

TEST(SheetData, TitleLiteralOfAQuery) {
    std::string title;
    EXPECT_TRUE(sheetsserver::ParseTitleQuery("name = 'it\\'s' and trashed = false", title));
    EXPECT_EQ(title, "it's");
    // The parser sees two backslashes before the quote: they make one literal backslash, so the
    // quote closes the title instead of being part of it.
    EXPECT_TRUE(sheetsserver::ParseTitleQuery("name = 'a\\\\' and x", title));
    EXPECT_EQ(title, "a\\");
    EXPECT_FALSE(sheetsserver::ParseTitleQuery("name = 'open", title));
    EXPECT_FALSE(sheetsserver::ParseTitleQuery("mimeType = 'x'", title));
}

// A status of -1 means that the program did not start or did not exit normally, for example when a
// signal ended it.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// A file that cannot be opened reads as an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs a built program with extra environment variables, standard input from `input`.
Outcome Spawn(const std::string& program, std::vector<std::string> args, const std::vector<std::string>& env,
              const std::string& input = "") {
    // The directory is named by process id alone and removed at the end, so calls within one
    // process must follow one another, never overlap.
    const auto dir = std::filesystem::temp_directory_path() / ("sheets_cli_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // Plain files stand in for pipes, so the child can write any amount before the parent reads,
    // with no full pipe to block it.
    const std::string in = (dir / "in").string(), out = (dir / "out").string(), err = (dir / "err").string();
    std::ofstream(in) << input;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    args.insert(args.begin(), program);
    // These pointers lead into the strings of args, which must not change from here until the
    // spawn.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The extra entries come first and inherited duplicates stay behind them, since a getenv that
    // scans from the start finds the first match.
    std::vector<std::string> envStrings(env);
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    // Pointers are taken only once envStrings is complete; growing it could move the strings.
    std::vector<char*> envp;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    Outcome run;
    // posix_spawn returns 0 on success and does not search PATH, so the program must be given as a
    // path.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = Slurp(out);
    run.err = Slurp(err);
    std::filesystem::remove_all(dir);
    return run;
}

// More slow clients than the server has workers, trickling a token request's line or its form a byte at a
// time: each is dropped at its request's deadline, and a token request sent among them is answered.
TEST(SheetsServerDeadline, SlowClientsAreDroppedAndOthersAnswered) {
    using namespace std::chrono_literals;
    sheetsserver::ServerOptions options;
    options.clientId = "id";
    options.clientSecret = "secret";
    options.refreshToken = "refresh";
    // A byte every 100 ms never reaches the idle limit of 2 s, so only the header and
    // whole-request deadlines can end these clients.
    options.limits = {.idle = 2s, .headers = 300ms, .whole = 600ms};
    sheetsserver::SheetsServer server(options);
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    const std::string form =
        "grant_type=refresh_token&client_id=id&client_secret=secret&refresh_token=refresh";
    const std::string formHead =
        "POST /token HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
        "application/x-www-form-urlencoded\r\nContent-Length: 5000\r\n\r\n";
    // With no prefix the filler is a request line that never ends. With formHead it is a form that
    // stays short, as 4000 bytes cannot fill the declared 5000.
    for (const std::string& prefix : {std::string(), formHead}) {
        test::SlowClients slow(server.port(), 40, prefix, std::string(4000, prefix.empty() ? 'P' : 'x'));
        ASSERT_EQ(slow.open(), 40u);
        // The token request runs on its own thread because this one has to keep the slow clients
        // trickling meanwhile.
        auto answered = std::async(std::launch::async, [&] {
            httplib::Client client("127.0.0.1", server.port());
            client.set_read_timeout(60, 0);
            auto res = client.Post("/token", form, "application/x-www-form-urlencoded");
            return res ? res->status : -1;
        });
        // The cap of 300 rounds makes a server that drops nobody fail the test instead of hanging
        // it.
        for (int round = 0; slow.open() > 0 && round < 300; ++round) slow.Round(100ms);
        EXPECT_EQ(slow.open(), 0u);
        EXPECT_EQ(answered.get(), 200);
    }
    // Two passes of 40 clients each give 80.
    EXPECT_GE(server.stats().tooSlow, 80);
    server.Stop();
}

TEST(OrbkitSheet, PrintsCellsOfTheSampleSpreadsheet) {
    sheetsserver::ServerOptions options;
    options.clientId = "crossroads-tools";
    options.clientSecret = "cli-secret";
    options.refreshToken = "cli-refresh";
    sheetsserver::SheetsServer server(options);
    const std::string samples = std::string(CROSSROADS_ASSET_DIR) + "/../tools/sheets-server/samples/";
    auto balance = sheetsserver::LoadSpreadsheetJson(samples + "Balance.json");
    balance.worksheets.push_back(sheetsserver::LoadWorksheetCsv(samples + "levels.csv", "Levels"));
    server.Add(balance);
    ASSERT_TRUE(server.Start());
    const std::string base = server.url();
    // The credentials must equal the server options above, and each service address leads to the
    // local server.
    const std::vector<std::string> env = {"CROSSROADS_GOOGLEAPI_CLIENT_ID=crossroads-tools",
                                          "CROSSROADS_GOOGLEAPI_CLIENT_SECRET=cli-secret",
                                          "CROSSROADS_GOOGLEAPI_REFRESH_TOKEN=cli-refresh",
                                          "CROSSROADS_GOOGLEAPI_AUTH_URL=" + base + "/auth",
                                          "CROSSROADS_GOOGLEAPI_TOKEN_URL=" + base + "/token",
                                          "CROSSROADS_GOOGLEAPI_SHEETS_URL=" + base,
                                          "CROSSROADS_GOOGLEAPI_DRIVE_URL=" + base};
    const std::string orbkit = std::string(CROSSROADS_BINARY_DIR) + "/app/orbkit/orbkit";
    const std::string title = "Crossroads Balance";

    Outcome cell = Spawn(orbkit, {"sheet", "--title", title, "--worksheet", "Shop", "--cell", "B3"}, env);
    EXPECT_EQ(cell.status, 0) << cell.err;
    EXPECT_EQ(cell.out, "300\n");
    Outcome rc =
        Spawn(orbkit, {"sheet", "--title", title, "--worksheet", "Levels", "--row", "3", "--col", "3"}, env);
    EXPECT_EQ(rc.out, "3,5\n");
    Outcome dump = Spawn(orbkit, {"sheet", "--title", title, "--worksheet", "Shop", "--dump"}, env);
    EXPECT_THAT(dump.out, ::testing::StartsWith("A1\tSkin\nB1\tPrice\n"));
    // This is 2^64 - 1, which a double would round to 2^64, so the digits must come through
    // without such a conversion.
    EXPECT_THAT(dump.out, HasSubstr("D4\t18446744073709551615\n"));
    Outcome missing = Spawn(orbkit, {"sheet", "--title", "Other", "--worksheet", "Shop", "--dump"}, env);
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "orbkit: no spreadsheet is titled \"Other\"\n");
    // A worksheet is named, but neither a cell, a row and column, nor a dump is asked for.
    Outcome both = Spawn(orbkit, {"sheet", "--title", title, "--worksheet", "Shop"}, env);
    EXPECT_EQ(both.status, 1);

    // The authorization code is read from standard input, which Spawn fills from its last
    // argument.
    Outcome auth = Spawn(orbkit, {"sheet", "auth"}, env, "local-code\n");
    EXPECT_EQ(auth.status, 0) << auth.err;
    EXPECT_THAT(auth.out, HasSubstr("\nOAuth Refresh Token: \ncli-refresh\n"));
    EXPECT_THAT(auth.out, ::testing::Not(HasSubstr("cli-secret")));
    server.Stop();
}

TEST(SheetsServerProgram, RefusesToStartWithoutSheetsOrWithBadFiles) {
    // Spawn waits without a time limit, so each launch below has to end by itself; a server that
    // did start serving would hang the test.
    const std::string program = std::string(CROSSROADS_BINARY_DIR) + "/tools/sheets-server/sheets-server";
    EXPECT_EQ(Spawn(program, {"--help"}, {}).status, 0);
    Outcome none = Spawn(program, {}, {});
    EXPECT_EQ(none.status, 2);
    EXPECT_THAT(none.err, HasSubstr("nothing to serve"));
    Outcome bad = Spawn(program, {"--sheet", "/nonexistent.json"}, {});
    EXPECT_EQ(bad.status, 2);
    EXPECT_THAT(bad.err, HasSubstr("/nonexistent.json: cannot be read"));
    EXPECT_EQ(Spawn(program, {"--port", "x1"}, {}).status, 2);
}

}  // namespace
