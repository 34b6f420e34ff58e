#pragma once
// Clients that send a request a byte at a time and never finish it, for the tools' server tests: each
// connection sends `prefix` at once, then one more byte of `rest` per round, so it is never silent for
// long (the idle limit never drops it). A round waits (for at most `wait`) until the server ends one of the
// connections; the test runs rounds, bounded, until none is left.
//
//   test::SlowClients slow(port, 140, "", std::string(4000, 'P'));   // request lines without end
//   for (int round = 0; slow.open() > 0 && round < 200; ++round) slow.Round(100ms);
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace test {

class SlowClients {
public:
    SlowClients(int port, int count, const std::string& prefix, std::string rest) : rest_(std::move(rest)) {
        for (int i = 0; i < count; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_port = htons(static_cast<uint16_t>(port));
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
                (!prefix.empty() && ::send(fd, prefix.data(), prefix.size(), MSG_NOSIGNAL) < 0)) {
                ::close(fd);
                continue;
            }
            fds_.push_back(fd);
        }
    }
    ~SlowClients() {
        for (int fd : fds_) ::close(fd);
    }
    SlowClients(const SlowClients&) = delete;
    SlowClients& operator=(const SlowClients&) = delete;

    // Each open connection sends its next byte; then waits up to `wait` for the server to end any of them.
    void Round(std::chrono::milliseconds wait) {
        if (next_ < rest_.size()) {
            for (int& fd : fds_)
                if (::send(fd, &rest_[next_], 1, MSG_NOSIGNAL) != 1) Drop(fd);
            ++next_;
        }
        std::vector<pollfd> entries;
        for (int fd : fds_)
            if (fd >= 0) entries.push_back({fd, POLLIN, 0});
        if (entries.empty() || ::poll(entries.data(), entries.size(), static_cast<int>(wait.count())) <= 0) {
            Compact();
            return;
        }
        for (const pollfd& entry : entries) {
            if (!entry.revents) continue;
            // An answer (kept, for the test to look at) or the end of the connection.
            char buffer[512];
            const ssize_t n = ::recv(entry.fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) {
                answers_.append(buffer, static_cast<size_t>(n));
                continue;
            }
            for (int& fd : fds_)
                if (fd == entry.fd) Drop(fd);
        }
        Compact();
    }

    // The socket of connection i (while it is open), for a test that sends more itself.
    int fd(size_t i) const { return fds_[i]; }
    // Connections the server has not ended yet.
    size_t open() const { return fds_.size(); }
    // Everything the server sent on any of them.
    const std::string& answers() const { return answers_; }

private:
    static void Drop(int& fd) {
        ::close(fd);
        fd = -1;
    }
    void Compact() { std::erase(fds_, -1); }

    std::vector<int> fds_;
    std::string rest_;
    size_t next_ = 0;
    std::string answers_;
};

}  // namespace test
