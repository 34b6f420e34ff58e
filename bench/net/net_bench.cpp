// Web requests in flight against a local cpp-httplib server: a batch of N GETs sent at once and stepped to
// completion by the frame loop (each frame polls curl once), and the cost of a frame's poll while N
// requests wait on a server that has not answered yet.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/net/WebRequest.h"

using namespace engine;

namespace {

class Server {
public:
    Server() {
        server_.new_task_queue = [] { return new httplib::ThreadPool(64); };
        server_.set_tcp_nodelay(true);
        server_.Get("/ping", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("pong", "text/plain");
        });
        server_.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(mutex_);
            gate_.wait(lock, [this] { return open_; });
            res.set_content("late", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the listening loop has begun is ignored (the join would wait for ever).
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~Server() {
        Open();
        server_.stop();
        thread_.join();
    }
    void Open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        gate_.notify_all();
    }
    void Close() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = false;
    }
    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable gate_;
    bool open_ = true;
};

EngineConfig BenchConfig() {
    EngineConfig c;
    c.assetsDir = CROSSROADS_ASSET_DIR;
    c.consoleLog = false;
    return c;
}

void BM_BatchInFlight(benchmark::State& state) {
    Server server;
    Engine engine(BenchConfig());
    const int n = static_cast<int>(state.range(0));
    const std::string url = server.Url("/ping");
    int64_t frames = 0, failures = 0;
    for (auto _ : state) {
        std::vector<std::shared_ptr<WebRequest>> batch;
        batch.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) batch.push_back(WebRequest::Get(url)->Send());
        size_t done = 0;
        while (done < batch.size()) {
            engine.Step(1.0f / 60);
            ++frames;
            // done is the index of the first unfinished request, so results are counted in sending
            // order. If requests 0 and 2 have finished, it stops at 1; once 1 finishes, the same
            // pass moves on to 3. Failed requests count as done too, and add to failures.
            while (done < batch.size() && batch[done]->isDone())
                failures += batch[done++]->result() != WebRequest::Result::Success;
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["frames_per_batch"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["failures"] = static_cast<double>(failures);
}
// Much of a batch's time passes on the server's threads or in waiting, which the CPU time of this
// thread would miss, hence real time.
BENCHMARK(BM_BatchInFlight)->Arg(1)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameWithRequestsWaiting(benchmark::State& state) {
    Server server;
    Engine engine(BenchConfig());
    server.Close();
    const int n = static_cast<int>(state.range(0));
    std::vector<std::shared_ptr<WebRequest>> waiting;
    for (int i = 0; i < n; ++i) waiting.push_back(WebRequest::Get(server.Url("/hold"))->Send());
    for (int i = 0; i < 200; ++i) engine.Step(1.0f / 60);  // connected and waiting
    for (auto _ : state) engine.Step(1.0f / 60);
    // Read while the gate is still closed and the requests are still referenced.
    state.counters["in_flight"] = static_cast<double>(WebRequest::inFlightCount());
    waiting.clear();
    // Locals go in reverse order, the engine before the server, so this releases the held handlers
    // before either is destroyed.
    server.Open();
}
BENCHMARK(BM_FrameWithRequestsWaiting)->Arg(0)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
