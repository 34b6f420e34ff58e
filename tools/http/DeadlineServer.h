#pragma once
// An HTTP server (cpp-httplib's) whose requests must arrive in time as a whole: a client gets `headers` to
// send its request line and headers and `whole` for the request with its body, counted from the request's
// first byte, besides the `idle` limit on any one wait. A client that sends a byte a second is dropped
// when its deadline passes, not kept for as long as it keeps trickling; with thread-per-connection serving
// that is what keeps a handful of slow clients from holding every worker.
//
//   tools::DeadlineServer server({.headers = 2s, .whole = 10s});
//   server.Post("/upload", [](const httplib::Request&, httplib::Response& res,
//                             const httplib::ContentReader& read) {
//       if (!read(...)) {                            // the body stopped coming, or came too slowly
//           res.status = tools::DeadlineServer::RequestExpired() ? 408 : 400;
//       }
//   });
//   server.expired();                                // requests dropped at their deadline so far
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdint>

namespace tools {

struct RequestLimits {
    // The most one wait for the client may take: for the first byte of a request (also between requests
    // on a kept-open connection), for the next piece of one, or for room to write the answer.
    std::chrono::milliseconds idle{2000};
    // From a request's first byte to the end of its headers.
    std::chrono::milliseconds headers{2000};
    // From a request's first byte to the end of its body.
    std::chrono::milliseconds whole{10000};
};

class DeadlineServer : public httplib::Server {
public:
    explicit DeadlineServer(RequestLimits limits = {}) : limits_(limits) {}

    const RequestLimits& limits() const { return limits_; }
    // After binding: lets the kernel queue `backlog` connections not yet accepted. The library listens with
    // a queue of 5; a burst of connections overflows it, and the ones the kernel dropped wait for their
    // retransmissions (a second and more) before the server sees a byte of them.
    void WidenListenQueue(int backlog);
    // Requests whose reading was cut at a deadline, over the server's life.
    int64_t expired() const { return expired_.load(); }
    // On a handler's thread: whether the request being handled has run past its deadline, so a body read
    // that failed can be answered as too slow rather than as cut short.
    static bool RequestExpired();

private:
    bool process_and_close_socket(socket_t sock) override;

    RequestLimits limits_;
    std::atomic<int64_t> expired_{0};
};

}  // namespace tools
