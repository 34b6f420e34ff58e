#include "tools/track-server/TrackServer.h"

#include <httplib.h>
#include <malloc.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace trackserver {
namespace {

constexpr size_t kMaxBody = 8 * 1024 * 1024;
constexpr const char* kTrackPath = "/track.do";

// Limits that keep the server responsive and its memory bounded under load and against hostile clients:
// - connections are served by kWorkers threads; each request must arrive in time as a whole (by default
//   headers within 2 s of its first byte, the body within 10 s, no wait for the client longer than 2 s:
//   ServerOptions::limits), so a client that trickles bytes is dropped at its deadline and frees its worker;
// - the first kBodyAllowance bytes of every body are its connection's own (kWorkers of them at most, 8 MB);
//   only what a body holds beyond that is taken from the kSharedBodyBudget shared by all (beyond that a
//   request is answered 503). The signature covers the whole body, so nothing can be verified before all of
//   it is in; with the allowance, the tracker's real batches (a few kilobytes) never wait on what unverified
//   strangers hold;
// - bodies larger than the allowance are parsed and stored one at a time, and the memory they took is
//   handed back to the system afterwards;
// - the kernel queues up to kListenBacklog connections not yet accepted.
constexpr size_t kWorkers = 128;
constexpr int kListenBacklog = 1024;
constexpr size_t kKeepAliveRequests = 1'000'000;
// Signatures of the bodies stored most recently, to count a body that comes again.
constexpr size_t kRememberedBodies = 10'000;

// Counts the bytes of bodies being received beyond their allowance; a body gives its share back when its
// request is done.
class BodyBudget {
public:
    explicit BodyBudget(std::atomic<size_t>& inFlight) : inFlight_(inFlight) {}
    ~BodyBudget() { inFlight_ -= taken_; }
    BodyBudget(const BodyBudget&) = delete;
    BodyBudget& operator=(const BodyBudget&) = delete;
    // The body grows from `had` to `had + bytes`.
    bool Grow(size_t had, size_t bytes) {
        const size_t beyond = had + bytes <= kBodyAllowance ? 0 : had + bytes - std::max(had, kBodyAllowance);
        if (beyond == 0) return true;
        if (inFlight_.fetch_add(beyond) + beyond > kSharedBodyBudget) {
            inFlight_ -= beyond;
            return false;
        }
        taken_ += beyond;
        return true;
    }

private:
    std::atomic<size_t>& inFlight_;
    size_t taken_ = 0;
};

// Hands back to the system what the allocator keeps of freed memory. Under AddressSanitizer the allocator
// is the sanitizer's own, and glibc's trim would work on arenas it does not manage.
void ReturnFreedMemory() {
#if defined(__SANITIZE_ADDRESS__)
    return;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return;
#endif
#endif
    malloc_trim(0);
}

// A signature is 32 lower-case hexadecimal digits; anything else can never match.
bool LooksLikeSignature(const std::string& sign) {
    return sign.size() == 32 && std::all_of(sign.begin(), sign.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

void Answer(httplib::Response& res, int status, const std::string& text) {
    res.status = status;
    res.set_content(text, status == 200 ? "application/json" : "text/plain");
}

// Answers and then ends the connection: the rest of a body that was not read must not be taken for the
// next request. (The answer is written in full; reporting the write as failed is what makes the HTTP
// library close the connection.)
void AnswerAndClose(httplib::Response& res, int status, std::string text) {
    res.status = status;
    res.set_header("Connection", "close");
    const size_t size = text.size();
    res.set_content_provider(size, "text/plain",
                             [text = std::move(text)](size_t offset, size_t length, httplib::DataSink& sink) {
                                 sink.write(text.data() + offset, length);
                                 return false;
                             });
}

}  // namespace

TrackServer::TrackServer(ServerOptions options)
    : options_(std::move(options)), server_(std::make_unique<tools::DeadlineServer>(options_.limits)) {}

TrackServer::~TrackServer() {
    Stop();
}

bool TrackServer::Bind(std::string* error) {
    if (bound_) return true;
    std::string reason;
    if (!store_.Open(options_.database, &reason)) {
        if (error) *error = reason;
        return false;
    }
    server_->set_payload_max_length(kMaxBody);
    server_->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    server_->set_keep_alive_max_count(kKeepAliveRequests);
    // Headers and body of an answer leave in separate writes: without this, Nagle's algorithm and the
    // client's delayed acknowledgement hold every answer on a kept-open connection for 40 ms.
    server_->set_tcp_nodelay(true);
    server_->set_socket_options([](int fd) {
        // The port may be taken again at once after a restart (connections of the last run may linger in
        // TIME_WAIT).
        int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
    });
    // The body is read here, piece by piece, so that its limit holds whatever the transfer encoding
    // (chunked bodies carry no length to check up front), and a request without a well-formed signature is
    // refused before any of its body is read.
    server_->Post(kTrackPath, [this](const httplib::Request& req, httplib::Response& res,
                                     const httplib::ContentReader& read) {
        const std::string sign = req.get_header_value("sign");
        if (!LooksLikeSignature(sign)) {
            Count(&ServerStats::requests);
            Count(&ServerStats::badSignature);
            AnswerAndClose(res, 401, "bad signature\n");
            return;
        }
        // A declared length beyond the limit is refused before anything of the body is read.
        if (const std::string declared = req.get_header_value("Content-Length");
            !declared.empty() && std::strtoull(declared.c_str(), nullptr, 10) > kMaxBody) {
            Count(&ServerStats::requests);
            AnswerAndClose(res, 413, "body larger than " + std::to_string(kMaxBody) + " bytes\n");
            return;
        }
        bool large = false;
        {
            std::string body;
            BodyBudget budget(bodiesInFlight_);
            bool tooLarge = false, busy = false;
            const bool whole = read([&](const char* data, size_t length) {
                if (length > kMaxBody - body.size()) return !(tooLarge = true);
                if (!budget.Grow(body.size(), length)) return !(busy = true);
                body.append(data, length);
                return true;
            });
            large = body.size() > kBodyAllowance;
            if (!whole) {
                Count(&ServerStats::requests);
                if (tooLarge)
                    AnswerAndClose(res, 413, "body larger than " + std::to_string(kMaxBody) + " bytes\n");
                else if (busy)
                    AnswerAndClose(res, 503, "busy\n");
                else if (tools::DeadlineServer::RequestExpired())
                    AnswerAndClose(res, 408, "request not received in time\n");
                else
                    AnswerAndClose(res, 400, "incomplete body\n");
            } else {
                int status = 200;
                std::string answer;
                bool close = false;
                Handle(body, sign, status, answer, close);
                if (close) {
                    // The headers go out, then the connection ends before the promised body: the client sees
                    // a transfer cut short, as with a backend that dies mid-answer.
                    res.set_content_provider(answer.size(), "text/plain",
                                             [](size_t, size_t, httplib::DataSink&) { return false; });
                } else {
                    Answer(res, status, answer);
                }
            }
        }
        // The allocator keeps what a large body and its events took in the worker's pool; give it back.
        if (large) ReturnFreedMemory();
    });
    if (options_.verbose) {
        server_->set_logger([](const httplib::Request& req, const httplib::Response& res) {
            std::fprintf(stderr, "%s %s -> %d (%zu bytes)\n", req.method.c_str(), req.path.c_str(),
                         res.status, req.body.size());
        });
    }
    if (options_.port == 0) {
        port_ = server_->bind_to_any_port(options_.host);
    } else {
        port_ = server_->bind_to_port(options_.host, options_.port) ? options_.port : -1;
    }
    if (port_ <= 0) {
        if (error) *error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
        return false;
    }
    server_->WidenListenQueue(kListenBacklog);
    bound_ = true;
    return true;
}

bool TrackServer::Start(std::string* error) {
    if (serving_) return true;
    if (!Bind(error)) return false;
    finished_ = false;
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        finished_ = true;
    });
    // stop() is ignored until the accept loop runs, so do not hand the server out before that.
    while (!server_->is_running() && !finished_) std::this_thread::yield();
    if (finished_) {
        thread_.join();
        if (error) *error = "the server stopped at once";
        return false;
    }
    serving_ = true;
    return true;
}

void TrackServer::Stop() {
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
    serving_ = false;
}

std::string TrackServer::url() const {
    const bool v6 = options_.host.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + options_.host + "]" : options_.host) + ":" + std::to_string(port_) +
           kTrackPath;
}

ServerStats TrackServer::stats() const {
    std::lock_guard<std::mutex> lock(mutex_);
    ServerStats stats = stats_;
    stats.tooSlow = server_->expired();
    stats.sharedBodyBytes = static_cast<int64_t>(bodiesInFlight_.load());
    return stats;
}

void TrackServer::SetFaults(int failEvery, int closeEvery, int delayMs) {
    std::lock_guard<std::mutex> lock(mutex_);
    options_.failEvery = failEvery;
    options_.closeEvery = closeEvery;
    options_.delayMs = delayMs;
}

void TrackServer::Count(int64_t ServerStats::*field, int64_t by) {
    std::lock_guard<std::mutex> lock(mutex_);
    stats_.*field += by;
}

void TrackServer::Handle(const std::string& body, const std::string& sign, int& status, std::string& answer,
                         bool& close) {
    int64_t n;
    int failEvery, closeEvery, delayMs;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        n = ++stats_.requests;
        failEvery = options_.failEvery;
        closeEvery = options_.closeEvery;
        delayMs = options_.delayMs;
    }
    if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    if (failEvery > 0 && n % failEvery == 0) {
        Count(&ServerStats::injectedFailures);
        status = 500;
        answer = "injected failure\n";
        return;
    }
    if (closeEvery > 0 && n % closeEvery == 0) {
        Count(&ServerStats::injectedCloses);
        close = true;
        answer = "connection closed\n";
        return;
    }
    if (!SignatureMatches(body, options_.key, sign)) {
        Count(&ServerStats::badSignature);
        status = 401;
        answer = "bad signature\n";
        return;
    }
    // Only a body whose signature matched is parsed. A large one waits for the large one before it, so a
    // run of them holds the memory of one at a time.
    std::unique_lock<std::mutex> largeTurn(largeBody_, std::defer_lock);
    if (body.size() > kBodyAllowance) largeTurn.lock();
    std::string reason;
    std::optional<TrackMessage> message = ParseTrackMessage(body, &reason);
    if (!message) {
        Count(&ServerStats::badBody);
        status = 400;
        answer = "not a track message: " + reason + "\n";
        return;
    }
    if (!store_.Add(*message, static_cast<int64_t>(std::time(nullptr)), &reason)) {
        status = 500;
        answer = "cannot store the events\n";
        std::fprintf(stderr, "track-server: %s\n", reason.c_str());
        return;
    }
    bool replay = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        replay = Remember(sign);
        ++stats_.accepted;
        stats_.eventsStored += static_cast<int64_t>(message->events.size());
        stats_.replays += replay;
    }
    status = 200;
    answer = "{\"stored\":" + std::to_string(message->events.size()) + (replay ? ",\"replay\":true}" : "}");
}

bool TrackServer::Remember(const std::string& sign) {
    if (!recentSet_.insert(sign).second) return true;
    recent_.push_back(sign);
    if (recent_.size() > kRememberedBodies) {
        recentSet_.erase(recent_.front());
        recent_.pop_front();
    }
    return false;
}

}  // namespace trackserver
