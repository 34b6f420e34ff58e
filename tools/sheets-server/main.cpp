// sheets-server: a local stand-in of the spreadsheet service and its token endpoint (see README.md).
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "tools/ToolArgs.h"
#include "tools/sheets-server/SheetsServer.h"

namespace {

// The defaults quoted in this text are set in main and in ServerOptions, so a change to one has to
// be made in the other too.
constexpr const char* kUsage =
    "Usage: sheets-server [options] (--sheet FILE.json | --csv TITLE:WORKSHEET=FILE.csv)...\n"
    "\n"
    "A local stand-in of the spreadsheet service for development and tests: the REST calls the spreadsheet\n"
    "reader makes (spreadsheets by title, worksheets, cells) and an OAuth 2 token endpoint (/token) with "
    "its\n"
    "authorization page (/auth). API requests need a bearer token from /token.\n"
    "\n"
    "Options:\n"
    "  --sheet FILE        a spreadsheet as JSON: {\"title\": ..., \"worksheets\": [{\"title\": ..., "
    "\"rows\": [[...]]}]}\n"
    "  --csv T:W=FILE      worksheet W of spreadsheet T from a CSV file (repeat for more worksheets)\n"
    "  --host ADDR         address to listen on (default 127.0.0.1)\n"
    "  --port N            port (default 8089; 0 picks a free one); printed as \"listening on ADDR:PORT\"\n"
    "  --client-id ID      the OAuth client id accepted (default \"crossroads-tools\")\n"
    "  --refresh-token T   the refresh token accepted; default from SHEETS_SERVER_REFRESH_TOKEN, else "
    "\"local-refresh\"\n"
    "  --auth-code CODE    the code /auth hands out (default \"local-code\")\n"
    "                      The client secret is read from SHEETS_SERVER_CLIENT_SECRET (default "
    "\"local-secret\"):\n"
    "                      options are visible to other users of the machine.\n"
    "  --token-uses N      an access token answers 401 after N API requests (fault injection; 0: never)\n"
    "  --fail-first N      answer the first N API requests with 500 (fault injection)\n"
    "  --delay-ms MS       wait MS milliseconds before each API answer (fault injection)\n"
    "  --verbose           one line per request on standard error\n"
    "  --help              this text\n";

// A signal handler is a plain function pointer and cannot capture the server, so it reaches it
// through this variable.
sheetsserver::SheetsServer* running = nullptr;

// Returns the exit status, so that main can report and leave in one statement.
int Fail(const std::string& message) {
    std::cerr << "sheets-server: " << message << "\n";
    return 2;
}

// A variable that is set but empty counts as unset and gives the fallback.
std::string Env(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    sheetsserver::ServerOptions options;
    options.port = 8089;
    options.clientId = "crossroads-tools";
    options.clientSecret = Env("SHEETS_SERVER_CLIENT_SECRET", "local-secret");
    // The environment is read before the arguments, so --refresh-token replaces this value when
    // given.
    options.refreshToken = Env("SHEETS_SERVER_REFRESH_TOKEN", "local-refresh");
    std::vector<sheetsserver::Spreadsheet> sheets;
    int failFirst = 0, delayMs = 0;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            // Takes the next argument and moves i past it, so the loop does not read the value as
            // an option. An option at the very end of the line has no value and throws.
            const auto value = [&]() -> std::string {
                if (i + 1 >= argc) throw std::runtime_error(arg + " needs a value");
                return argv[++i];
            };
            // Goes through value(), so a missing number and a malformed one give different
            // messages.
            const auto count = [&](int& out) {
                if (!tools::ParseCount(value(), out)) throw std::runtime_error(arg + " needs a whole number");
            };
            if (arg == "--help" || arg == "-h") {
                std::cout << kUsage;
                return 0;
            } else if (arg == "--sheet") {
                // Files are loaded while the arguments are being read, so sheets keep the order of
                // the command line.
                sheets.push_back(sheetsserver::LoadSpreadsheetJson(value()));
            } else if (arg == "--csv") {
                const std::string source = value();
                // "Balance:Units=u.csv" has its colon at 7 and its equals sign at 13, giving title
                // "Balance", worksheet "Units" (5 characters from 8) and file "u.csv". The search
                // for "=" starts at the colon, so a title may contain "=" but not ":", and a file
                // name may contain either.
                const size_t colon = source.find(':'),
                             equals = source.find('=', colon == std::string::npos ? 0 : colon);
                if (colon == std::string::npos || equals == std::string::npos)
                    throw std::runtime_error("--csv wants TITLE:WORKSHEET=FILE.csv");
                const std::string title = source.substr(0, colon);
                auto worksheet = sheetsserver::LoadWorksheetCsv(source.substr(equals + 1),
                                                                source.substr(colon + 1, equals - colon - 1));
                // Worksheets with the same title gather in one spreadsheet, which may also be one
                // that an earlier --sheet loaded.
                auto it =
                    std::find_if(sheets.begin(), sheets.end(), [&](auto& s) { return s.title == title; });
                // The id is left empty here, and Add makes one up. The insertion may move the
                // vector's elements, so the iterator is taken anew from its result.
                if (it == sheets.end()) it = sheets.insert(sheets.end(), {"", title, {}});
                it->worksheets.push_back(std::move(worksheet));
            } else if (arg == "--host") {
                options.host = value();
            } else if (arg == "--port") {
                count(options.port);
            } else if (arg == "--client-id") {
                options.clientId = value();
            } else if (arg == "--refresh-token") {
                options.refreshToken = value();
            } else if (arg == "--auth-code") {
                options.authCode = value();
            } else if (arg == "--token-uses") {
                count(options.tokenUses);
            } else if (arg == "--fail-first") {
                count(failFirst);
            } else if (arg == "--delay-ms") {
                count(delayMs);
            } else if (arg == "--verbose") {
                options.verbose = true;
            } else {
                throw std::runtime_error("unknown option " + arg + " (see --help)");
            }
        }
    } catch (const std::exception& e) {
        // Every std::exception thrown while reading the arguments, from a missing value to an
        // unknown option, ends here as one line and exit status 2.
        return Fail(e.what());
    }
    if (sheets.empty()) return Fail("nothing to serve: give --sheet or --csv (see --help)");

    // The server gets a copy of the options, so options.host can still be used for the message
    // below.
    sheetsserver::SheetsServer server(options);
    for (auto& sheet : sheets) server.Add(std::move(sheet));
    // The faults are set before listening starts, so they apply from the very first API request.
    server.FailNext(failFirst);
    server.SetDelayMs(delayMs);
    std::string error;
    // Called separately from Listen, which would drop the error text, and because the port must be
    // known before it is printed.
    if (!server.Bind(&error)) return Fail(error);
    // The port comes from the server because options.port may be 0. std::endl flushes, so a script
    // reading the output through a pipe sees the line at once.
    std::cout << "listening on " << options.host << ":" << server.port() << std::endl;
    // Has to be set before the handlers are installed, since they use the pointer without checking
    // it.
    running = &server;
    std::signal(SIGINT, [](int) { running->Stop(); });
    std::signal(SIGTERM, [](int) { running->Stop(); });
    // Blocks until a handler calls Stop, after which the program ends with status 0.
    server.Listen();
    return 0;
}
