#include "tools/track-server/TrackServer.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace trackserver {
namespace {

constexpr size_t kMaxBody = 8 * 1024 * 1024;
constexpr const char* kTrackPath = "/track.do";

}  // namespace

TrackServer::TrackServer(ServerOptions options)
    : options_(std::move(options)), server_(std::make_unique<httplib::Server>()) {}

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
    server_->Post(kTrackPath, [this](const httplib::Request& req, httplib::Response& res) {
        int status = 200;
        std::string answer;
        bool close = false;
        Handle(req.body, req.get_header_value("sign"), status, answer, close);
        if (close) {
            // The headers go out, then the connection ends before the promised body: the client sees a
            // transfer cut short, as with a backend that dies mid-answer.
            res.set_content_provider(answer.size(), "text/plain",
                                     [](size_t, size_t, httplib::DataSink&) { return false; });
            return;
        }
        res.status = status;
        res.set_content(answer, status == 200 ? "application/json" : "text/plain");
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
    return stats_;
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
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++stats_.accepted;
        stats_.eventsStored += static_cast<int64_t>(message->events.size());
    }
    status = 200;
    answer = "{\"stored\":" + std::to_string(message->events.size()) + "}";
}

}  // namespace trackserver
