// The local tracking backend under load on 127.0.0.1: clients post signed batches of 20 events over
// kept-open connections, while 20 slow clients trickle one header byte every 3 s and 4 others send
// endless chunked bodies, unsigned or wrongly signed. The server runs as its own program (track-server), so
// its memory is measured apart from the clients'. Reported: batches stored per second, the slowest answer
// and the answers slower than 40 ms, the slow clients dropped, the hostile uploads cut off (and the most
// any of them got to send), and the server's peak resident memory.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/tools/track-server/ChildProcess.h"
#include "tools/track-server/TrackMessage.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kKey = "bench-key";
constexpr int kSlowClients = 20;
constexpr int kHostileClients = 4;

std::string Batch(int client, int n) {
    std::string body = R"({"app":"crossroads","client":"Android","uid":"bench-)" + std::to_string(client) +
                       R"(","confVersion":3,"ver":"1.0.0","fbid":null,"events":[)";
    for (int i = 0; i < 20; ++i) {
        if (i) body += ',';
        body += R"({"action":"level_win","level":)" + std::to_string(i) + R"(,"time":")" +
                std::to_string(1700000000 + n) + R"(","v1":"coins","v2":")" + std::to_string(n) + R"("})";
    }
    return body + "]}";
}

int Connect(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A line of a process's /proc status in MiB: "VmHWM" (the high-water mark of its resident memory) or
// "VmRSS" (what it holds now).
double StatusMegabytes(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
    return -1;
}
double PeakMegabytes(pid_t pid) {
    return StatusMegabytes(pid, "VmHWM");
}

// The program measured: the build's own, or another build of it named by TRACKSERVER_BENCH_BINARY (to
// compare with an earlier version).
std::string ServerBinary() {
    const char* other = std::getenv("TRACKSERVER_BENCH_BINARY");
    return other && *other ? other : TRACK_SERVER_BINARY;
}

void Raise(std::atomic<int64_t>& most, int64_t value) {
    int64_t seen = most;
    while (value > seen && !most.compare_exchange_weak(seen, value)) {
    }
}

// Starts the real track-server on a free port over `db`; its port, or 0 (the benchmark skipped, why said).
int StartServer(test::ChildProcess& server, const std::string& db, benchmark::State& state) {
    if (!server.Start({ServerBinary(), "--port", "0", "--db", db},
                      {std::string("TRACK_SERVER_KEY=") + kKey})) {
        state.SkipWithError("cannot start track-server");
        return 0;
    }
    const std::optional<std::string> line = server.ReadLine();
    if (!line || line->rfind(':') == std::string::npos) {
        state.SkipWithError("track-server printed no port");
        return 0;
    }
    return std::stoi(line->substr(line->rfind(':') + 1));
}

void BM_TrackServerUnderLoad(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    const auto duration = std::chrono::seconds(state.range(1));
    const bool hostile = state.range(2) != 0;  // with the slow and the hostile clients
    const std::string dir =
        std::filesystem::temp_directory_path() / ("trackserver-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    for (auto _ : state) {
        std::filesystem::remove(dir + "/events.db");
        test::ChildProcess server;
        const int port = StartServer(server, dir + "/events.db", state);
        if (port == 0) break;
        std::atomic<bool> stop{false};
        std::atomic<int64_t> stored{0}, failed{0}, slowAnswers{0}, slowestMicros{0};
        std::atomic<int64_t> slowDropped{0}, hostileCut{0}, hostileMostSent{0};
        std::vector<std::thread> threads;
        // Signed batches over kept-open connections, each sent as soon as the last one was answered.
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", port);
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);  // as libcurl does: a request leaves in two writes too
                for (int n = 0; !stop; ++n) {
                    const std::string body = Batch(c, n);
                    const auto sent = Clock::now();
                    auto res = client.Post("/track.do", {{"sign", trackserver::Md5Hex(body + kKey)}}, body,
                                           "application/json");
                    const auto micros =
                        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - sent).count();
                    if (res && res->status == 200)
                        ++stored;
                    else
                        ++failed;
                    if (micros > 40'000) ++slowAnswers;
                    Raise(slowestMicros, micros);
                }
            });
        }
        // Slow clients: one byte of a request line every 3 s; the server drops each after 2 s of silence.
        // They connect again when dropped, so there are always some.
        for (int s = 0; s < (hostile ? kSlowClients : 0); ++s) {
            threads.emplace_back([&] {
                const std::string request = "POST /track.do HTTP/1.1\r\n";
                while (!stop) {
                    int fd = Connect(port);
                    if (fd < 0) continue;
                    for (char c : request) {
                        if (stop) break;
                        if (::send(fd, &c, 1, MSG_NOSIGNAL) != 1) {
                            ++slowDropped;
                            break;
                        }
                        for (int w = 0; w < 30 && !stop; ++w)
                            std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    }
                    ::close(fd);
                }
            });
        }
        // Endless chunked uploads, half without a signature (refused before their body is read), half
        // with a wrong one (cut off at the body limit); each connection is closed by the server, and the
        // uploader tries again a tenth of a second later.
        for (int h = 0; h < (hostile ? kHostileClients : 0); ++h) {
            threads.emplace_back([&, h] {
                const std::string head = std::string("POST /track.do HTTP/1.1\r\nHost: x\r\n") +
                                         (h % 2 ? "sign: 0\r\n" : "") + "Transfer-Encoding: chunked\r\n\r\n";
                const std::string chunk = "10000\r\n" + std::string(1 << 16, 'x') + "\r\n";
                while (!stop) {
                    int fd = Connect(port);
                    if (fd < 0) continue;
                    int64_t sent = 0;
                    if (::send(fd, head.data(), head.size(), MSG_NOSIGNAL) > 0)
                        while (!stop && ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0)
                            sent += static_cast<int64_t>(chunk.size());
                    ::close(fd);
                    if (!stop) ++hostileCut;
                    Raise(hostileMostSent, sent);
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
            });
        }
        const auto start = Clock::now();
        while (Clock::now() - start < duration) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop = true;
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        for (auto& t : threads) t.join();
        const double serverPeak = PeakMegabytes(server.pid());
        server.Kill(SIGINT);
        server.Finish();
        state.counters["batches_per_s"] = static_cast<double>(stored) / seconds;
        state.counters["failed"] = static_cast<double>(failed);
        state.counters["answers_over_40ms"] = static_cast<double>(slowAnswers);
        state.counters["slowest_ms"] = static_cast<double>(slowestMicros) / 1000.0;
        state.counters["slow_clients_dropped"] = static_cast<double>(slowDropped);
        state.counters["hostile_uploads_cut"] = static_cast<double>(hostileCut);
        state.counters["hostile_most_sent_mb"] = static_cast<double>(hostileMostSent) / (1 << 20);
        state.counters["server_peak_rss_mb"] = serverPeak;
    }
    std::filesystem::remove_all(dir);
}
// Clients, seconds, whether slow and hostile clients run beside them: 50 clients for 30 s with and without
// them, and one client alone for 5 s (the latency of a kept-open connection).
BENCHMARK(BM_TrackServerUnderLoad)
    ->ArgNames({"clients", "seconds", "hostile"})
    ->Args({50, 30, 1})
    ->Args({50, 30, 0})
    ->Args({1, 5, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// A track message of about `bytes` bytes: many small events, all valid.
std::string LargeMessage(size_t bytes) {
    std::string body = R"({"app":"crossroads","client":"Android","uid":"big","confVersion":3,"ver":"1.0.0",)"
                       R"("fbid":null,"events":[)";
    for (int i = 0; body.size() + 200 < bytes; ++i) {
        if (i) body += ',';
        body += R"({"action":"level_win","level":)" + std::to_string(i % 28) +
                R"(,"time":"1700000000","v1":"x"})";
    }
    return body + "]}";
}

// The server's memory under hostile clients, as its own program: 8 signed 8 MB bodies of "[[[[..." at once
// (5 rounds); 8 signed messages of 8 MB of valid events at once (3 rounds); and for 10 s, 130 clients
// trickling a header byte every 0.1 s plus 8 strangers holding 8 MB bodies under a made-up signature
// (again as soon as they are dropped), while one real client posts batches. Reported: the server's peak
// resident memory, what it still holds a second after the clients stop, and the real client's batches.
void BM_TrackServerHostileMemory(benchmark::State& state) {
    const int scenario = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // A database file, as in use: an in-memory one would count the stored events as the server's memory.
        const std::string db = std::filesystem::temp_directory_path() /
                               ("trackserver-hostile-" + std::to_string(getpid()) + ".db");
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db + suffix);
        test::ChildProcess server;
        const int port = StartServer(server, db, state);
        if (port == 0) break;
        const double before = StatusMegabytes(server.pid(), "VmRSS");
        std::atomic<int64_t> answered{0}, stored{0}, failed{0}, slowestMicros{0};
        auto postAll = [&](const std::string& body, int clients, int rounds) {
            const std::string sign = trackserver::Md5Hex(body + kKey);
            for (int r = 0; r < rounds; ++r) {
                std::vector<std::thread> threads;
                for (int c = 0; c < clients; ++c)
                    threads.emplace_back([&] {
                        httplib::Client client("127.0.0.1", port);
                        client.set_read_timeout(60, 0);
                        auto res = client.Post("/track.do", {{"sign", sign}}, body, "application/json");
                        if (res) ++answered;
                    });
                for (auto& t : threads) t.join();
            }
        };
        if (scenario == 0) postAll(std::string(8 * 1024 * 1024 - 1024, '['), 8, 5);
        if (scenario == 1) postAll(LargeMessage(8 * 1024 * 1024 - 1024), 8, 3);
        if (scenario == 2) {
            std::atomic<bool> stop{false};
            std::vector<std::thread> threads;
            threads.emplace_back([&] {
                std::vector<int> fds;
                const std::string request = "POST /track.do HTTP/1.1\r\n" + std::string(4000, 'x');
                size_t next = 0;
                while (!stop) {
                    while (fds.size() < 130) fds.push_back(Connect(port));
                    for (int& fd : fds)
                        if (fd < 0 || ::send(fd, &request[next % request.size()], 1, MSG_NOSIGNAL) != 1) {
                            if (fd >= 0) ::close(fd);
                            fd = -1;
                        }
                    std::erase(fds, -1);
                    ++next;
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
                for (int fd : fds) ::close(fd);
            });
            for (int h = 0; h < 8; ++h)
                threads.emplace_back([&] {
                    const std::string head =
                        "POST /track.do HTTP/1.1\r\nHost: x\r\nsign: " + std::string(32, 'a') +
                        "\r\nContent-Length: 8388608\r\n\r\n" + std::string(8 * 1024 * 1024 - 1, ' ');
                    while (!stop) {
                        int fd = Connect(port);
                        if (fd < 0) continue;
                        ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
                        char byte;
                        ::recv(fd, &byte, 1, 0);  // until the server answers or drops it
                        ::close(fd);
                    }
                });
            threads.emplace_back([&] {
                httplib::Client client("127.0.0.1", port);
                client.set_read_timeout(30, 0);
                for (int n = 0; !stop; ++n) {
                    const std::string body = Batch(0, n);
                    const auto sent = Clock::now();
                    auto res = client.Post("/track.do", {{"sign", trackserver::Md5Hex(body + kKey)}}, body,
                                           "application/json");
                    Raise(slowestMicros,
                          std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - sent).count());
                    if (res && res->status == 200)
                        ++stored;
                    else
                        ++failed;
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
            });
            std::this_thread::sleep_for(std::chrono::seconds(10));
            stop = true;
            for (auto& t : threads) t.join();
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
        state.counters["server_peak_rss_mb"] = PeakMegabytes(server.pid());
        state.counters["server_rss_after_mb"] = StatusMegabytes(server.pid(), "VmRSS");
        state.counters["server_rss_idle_mb"] = before;
        state.counters["answered"] = static_cast<double>(answered);
        state.counters["real_batches_stored"] = static_cast<double>(stored);
        state.counters["real_batches_failed"] = static_cast<double>(failed);
        state.counters["real_slowest_ms"] = static_cast<double>(slowestMicros) / 1000.0;
        server.Kill(SIGINT);
        server.Finish();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db + suffix);
    }
}
BENCHMARK(BM_TrackServerHostileMemory)
    ->ArgNames({"scenario"})
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
