#pragma once
// A cpp-httplib server on 127.0.0.1 (any free port) running in a thread of the test, with a "hold" gate:
// handlers that call Hold() block until the test opens the gate, so a request can be kept in flight for
// as long as a test needs without any wall-clock sleep.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace test {

class LocalServer {
public:
    explicit LocalServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
        : server_(std::move(server)) {
        // Headers and body leave in separate writes: without this, Nagle and delayed ACKs add 40 ms.
        server_->set_tcp_nodelay(true);
    }
    ~LocalServer() { Stop(); }

    httplib::Server& server() { return *server_; }

    // Binds and starts serving; returns the port (0 on failure).
    int Start() {
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return 0;
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // A stop that comes before the listening loop has begun is ignored by the server, and the join in
        // Stop() would then wait for ever: a test that never talks to it can be that quick.
        for (int i = 0; i < 10000 && !server_->is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return port_;
    }
    void Stop() {
        Open();
        if (thread_.joinable()) {
            server_->stop();
            thread_.join();
        }
    }
    int port() const { return port_; }
    std::string Url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Called by a handler: counts the arrival, then waits for the gate.
    void Hold() {
        std::unique_lock<std::mutex> lock(mutex_);
        ++held_;
        maxInside_ = std::max(maxInside_, ++inside_);
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
        --inside_;
    }
    // The most handlers that were at the gate at one time.
    int maxInside() {
        std::lock_guard<std::mutex> lock(mutex_);
        return maxInside_;
    }
    // How many handlers have arrived at the gate so far.
    int held() {
        std::lock_guard<std::mutex> lock(mutex_);
        return held_;
    }
    void Open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    int held_ = 0;
    int inside_ = 0;
    int maxInside_ = 0;
    bool open_ = false;
};

}  // namespace test
