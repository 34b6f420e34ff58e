// track-server: the local tracking backend for development and tests (see README.md).
#include <malloc.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/ToolArgs.h"
#include "tools/track-server/TrackServer.h"

namespace {

// Turns the command line into ServerOptions, then either prints the stored events or runs the
// server until a stop signal arrives. Options are collected first and acted on after the loop,
// apart from the help text and errors, which end the program at once. For serving, the stop
// signals are blocked before Start creates any thread; the main thread then waits in sigwait,
// stops the server and writes its counters to standard error.
constexpr const char* kKeyVariable = "TRACK_SERVER_KEY";
constexpr int kDefaultPort = 8088;  // the port of the game's default "tracker.base_url"

// The defaults are written out by hand, so a change to kDefaultPort, kKeyVariable or the database
// name set in main must be repeated here.
constexpr const char* kUsage =
    "Usage: track-server [options]\n"
    "       track-server --db FILE --print\n"
    "\n"
    "A local backend for the game's event tracker: takes POST /track.do, checks its \"sign\" header\n"
    "(MD5 of the body followed by the key), stores the events in SQLite.\n"
    "Answers 200, 401 (wrong or missing signature) or 400 (not a track message).\n"
    "\n"
    "Options:\n"
    "  --host ADDR         address to listen on (default 127.0.0.1)\n"
    "  --port N            port to listen on (default 8088, the game's default endpoint); 0 picks a free\n"
    "                      one. The port in use is printed as the line \"listening on ADDR:PORT\"\n"
    "  --key KEY           the sign key; by default taken from the environment variable TRACK_SERVER_KEY\n"
    "                      (prefer the variable: options are visible to other users of the machine)\n"
    "  --db FILE           SQLite database of accepted events (default track.db; \":memory:\" keeps none)\n"
    "  --print             print the stored events of --db as JSON lines and exit\n"
    "  --fail-every N      answer every Nth request with 500 (fault injection)\n"
    "  --close-every N     close the connection of every Nth request before the answer's body\n"
    "  --delay-ms MS       wait MS milliseconds before handling each request\n"
    "  --verbose           one line per request on standard error\n"
    "  --help              this text\n";

// Returns the exit status, so callers can write "return Fail(...)". The message goes to standard
// error, which keeps standard output to JSON lines or the listening line.
int Fail(const std::string& message) {
    std::cerr << "track-server: " << message << "\n";
    return 1;
}

int PrintEvents(const std::string& database) {
    // Open creates a missing database, so a mistyped path would leave a new file behind and print
    // nothing. The name ":memory:" has no file to look for.
    struct stat info {};
    if (database != ":memory:" && stat(database.c_str(), &info) != 0)
        return Fail("no database at " + database);
    trackserver::TrackStore store;
    std::string error;
    if (!store.Open(database, &error)) return Fail(error);
    for (const auto& row : store.List(&error)) std::cout << trackserver::TrackStore::ToJsonLine(row) << "\n";
    if (!error.empty()) return Fail(error);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    trackserver::ServerOptions options;
    // Replaces the struct's defaults, which are an in-memory database and any free port.
    options.database = "track.db";
    options.port = kDefaultPort;
    bool print = false;
    bool keyGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and moves i past it: with "--port 9000" at
        // i = 1, i becomes 2 and the loop goes on at 3. False when the option is the last
        // argument.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--print") {
            // Only noted here, so a --db that follows --print still counts.
            print = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--host") {
            if (!value(options.host) || options.host.empty()) return Fail("--host needs an address");
        } else if (arg == "--db") {
            if (!value(options.database) || options.database.empty()) return Fail("--db needs a file");
        } else if (arg == "--key") {
            if (!value(options.key)) return Fail("--key needs a value");
            // Tells an empty --key from a missing one: an empty key does not fall back to the
            // environment but ends in the error below.
            keyGiven = true;
        } else if (arg == "--port") {
            // The range test runs only once the text has parsed. Port 0 passes and makes Bind pick
            // a free port.
            if (!value(text) || !tools::ParseCount(text, options.port) || options.port > 65535)
                return Fail("--port needs a number from 0 to 65535");
        } else if (arg == "--fail-every") {
            if (!value(text) || !tools::ParseCount(text, options.failEvery))
                return Fail("--fail-every needs a number");
        } else if (arg == "--close-every") {
            if (!value(text) || !tools::ParseCount(text, options.closeEvery))
                return Fail("--close-every needs a number");
        } else if (arg == "--delay-ms") {
            if (!value(text) || !tools::ParseCount(text, options.delayMs))
                return Fail("--delay-ms needs a number");
        } else {
            return Fail("unknown option " + arg + " (see --help)");
        }
    }
    // Comes before the key check, since reading the database needs no key.
    if (print) return PrintEvents(options.database);

    if (!keyGiven) {
        const char* fromEnvironment = std::getenv(kKeyVariable);
        // getenv returns null for an unset variable, and a std::string must not be assigned from
        // null.
        if (fromEnvironment) options.key = fromEnvironment;
    }
    if (options.key.empty()) return Fail("no sign key: set TRACK_SERVER_KEY or pass --key");

    // The signals are taken by sigwait below, not by a handler: stopping the server is not safe inside one.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    // New threads inherit this mask, so it must be set before Start. A thread with these signals
    // unblocked could receive one, and its default action would end the process without Stop or
    // the summary.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Otherwise, writing to a connection the client has closed could end the whole process; now
    // the write just fails.
    std::signal(SIGPIPE, SIG_IGN);

    // Bodies of up to 8 MB are received on many worker threads. Left to itself the allocator keeps what each
    // thread freed in that thread's own pool and raises its threshold for handing large blocks back to the
    // system, so a run of large bodies grows the server by gigabytes; a fixed threshold returns every
    // block above it as soon as it is freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);

    trackserver::TrackServer server(options);
    std::string error;
    if (!server.Start(&error)) return Fail(error);
    const bool v6 = options.host.find(':') != std::string::npos;
    // Printed only after Start has succeeded, so a script may connect once it reads this line;
    // std::endl flushes it even into a pipe. The port comes from the server because options.port
    // may be 0, and an IPv6 host gets brackets, as in "[::1]:8088".
    std::cout << "listening on " << (v6 ? "[" + options.host + "]" : options.host) << ":" << server.port()
              << std::endl;

    int signal = 0;
    // A stop signal that came during startup is still pending and is taken here at once.
    sigwait(&stopSignals, &signal);
    server.Stop();
    const trackserver::ServerStats stats = server.stats();
    std::cerr << "track-server: stopped; " << stats.accepted << " requests accepted, " << stats.eventsStored
              << " events stored, " << stats.badSignature << " bad signatures, " << stats.badBody
              << " bad bodies, " << stats.replays << " replays, " << stats.tooSlow << " too slow\n";
    return 0;
}
