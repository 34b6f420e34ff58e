#pragma once
// The local tracking backend: an HTTP server that takes the game's signed track messages on POST /track.do,
// checks the "sign" header (MD5 of the body followed by the shared key), stores the events in SQLite and
// answers 200; 401 for a wrong or missing signature, 400 for a body that is not a track message. For tests
// it can fail every Nth request (500), close the connection of every Nth request before the answer's body,
// and delay every answer.
//
//   trackserver::ServerOptions options;
//   options.key = key;                    // never printed or logged
//   options.database = ":memory:";
//   trackserver::TrackServer server(options);
//   if (!server.Start(&error)) ...        // listening on 127.0.0.1 at server.port() when it returns
//   std::string url = server.url();       // "http://127.0.0.1:40123/track.do"
//   ... server.store().List() ...
//   server.Stop();
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>

#include "tools/http/DeadlineServer.h"
#include "tools/track-server/TrackStore.h"

namespace trackserver {

// What bodies being received may hold (see README.md): the first kBodyAllowance bytes of each are its
// connection's own; only what a body holds beyond that comes from kSharedBodyBudget, shared by all.
inline constexpr size_t kBodyAllowance = 64 * 1024;
inline constexpr size_t kSharedBodyBudget = 32 * 1024 * 1024;

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;  // 0: any free port (see TrackServer::port())
    std::string key;
    std::string database = ":memory:";
    int failEvery = 0;   // every Nth request to /track.do is answered 500 (0: never)
    int closeEvery = 0;  // every Nth request gets the answer's headers, then the connection closes (0: never)
    int delayMs = 0;     // every request to /track.do waits this long before it is handled
    bool verbose = false;  // one line per request on standard error
    // How long a request may take to arrive (see README.md); tests shorten them.
    tools::RequestLimits limits{.idle = std::chrono::seconds(2),
                                .headers = std::chrono::seconds(2),
                                .whole = std::chrono::seconds(10)};
};

struct ServerStats {
    int64_t requests = 0;  // to /track.do, injected faults included
    int64_t accepted = 0;
    int64_t eventsStored = 0;
    int64_t badSignature = 0;
    int64_t badBody = 0;
    int64_t injectedFailures = 0;
    int64_t injectedCloses = 0;
    // Accepted bodies identical to one accepted shortly before (the same signature): stored again, since a
    // client that lost an answer sends the same batch again and cannot be told from one whose events are
    // alike, but counted.
    int64_t replays = 0;
    // Requests dropped because they did not arrive in time (headers in 2 s, all of it in 10 s).
    int64_t tooSlow = 0;
    // Of kSharedBodyBudget, what the bodies being received hold right now.
    int64_t sharedBodyBytes = 0;
};

class TrackServer {
public:
    explicit TrackServer(ServerOptions options);
    ~TrackServer();
    TrackServer(const TrackServer&) = delete;
    TrackServer& operator=(const TrackServer&) = delete;

    // Opens the database and binds the address; false with the reason in *error.
    bool Bind(std::string* error = nullptr);
    // Bind (when not bound yet) and serve on a thread of its own; returns once requests are taken.
    bool Start(std::string* error = nullptr);
    // Stops serving and waits for the serving thread. Safe to call more than once.
    void Stop();

    int port() const { return port_; }
    std::string url() const;
    ServerStats stats() const;
    TrackStore& store() { return store_; }

    // Fault injection may change while the server runs; the request count keeps going.
    void SetFaults(int failEvery, int closeEvery, int delayMs);

private:
    void Handle(const std::string& body, const std::string& sign, int& status, std::string& answer,
                bool& close);
    void Count(int64_t ServerStats::*field, int64_t by = 1);
    // Whether a body of this signature was stored shortly before; remembers it. Called with mutex_ held.
    bool Remember(const std::string& sign);

    ServerOptions options_;
    std::unique_ptr<tools::DeadlineServer> server_;
    TrackStore store_;
    std::thread thread_;
    std::atomic<bool> serving_{false};
    std::atomic<bool> finished_{false};
    int port_ = -1;
    bool bound_ = false;
    std::atomic<size_t> bodiesInFlight_{0};

    std::mutex largeBody_;  // held while a body beyond the allowance is parsed and stored

    mutable std::mutex mutex_;  // guards stats_, the fault settings and the remembered signatures
    ServerStats stats_;
    std::deque<std::string> recent_;  // oldest first
    std::unordered_set<std::string> recentSet_;
};

}  // namespace trackserver
