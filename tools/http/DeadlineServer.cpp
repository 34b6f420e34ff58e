#include "tools/http/DeadlineServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tools {
namespace {

using Clock = std::chrono::steady_clock;

// How often a connection waiting for its next request looks whether the server is stopping.
constexpr std::chrono::milliseconds kStopCheck{100};

void AddressOf(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {0};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

// The connection as the HTTP library reads and writes it: every wait for the client is bounded by the idle
// limit and by the deadline of the request being read. Reads are buffered (the library reads the request
// line and headers a byte at a time).
class DeadlineStream final : public httplib::Stream {
public:
    DeadlineStream(int fd, const RequestLimits& limits) : fd_(fd), limits_(limits) {}

    // Waits up to the idle limit for the first byte of the next request; false when none comes, the
    // client closed, or the server stops.
    bool WaitForRequest(const std::atomic<socket_t>& listening) {
        if (offset_ < size_) return true;
        const Clock::time_point end = Clock::now() + limits_.idle;
        while (listening != INVALID_SOCKET) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
            if (left.count() <= 0) return false;
            const int ready = Poll(POLLIN, std::min(left, kStopCheck));
            if (ready != 0) return ready > 0;
        }
        return false;
    }
    void BeginRequest() {
        const Clock::time_point now = Clock::now();
        headersDue_ = now + limits_.headers;
        wholeDue_ = now + limits_.whole;
        inHeaders_ = true;
        expired_ = false;
    }
    void HeadersRead() { inHeaders_ = false; }
    bool expired() const { return expired_; }

    bool is_readable() const override { return offset_ < size_ || WaitWithinDeadline(POLLIN); }
    bool is_writable() const override { return Poll(POLLOUT, limits_.idle) > 0; }

    ssize_t read(char* out, size_t size) override {
        if (offset_ < size_) {
            const size_t n = std::min(size, size_ - offset_);
            std::memcpy(out, buffer_ + offset_, n);
            offset_ += n;
            return static_cast<ssize_t>(n);
        }
        if (!WaitWithinDeadline(POLLIN)) return -1;
        if (size >= sizeof buffer_) return Receive(out, size);
        const ssize_t n = Receive(buffer_, sizeof buffer_);
        if (n <= 0) return n;
        offset_ = 0;
        size_ = static_cast<size_t>(n);
        return read(out, size);
    }

    ssize_t write(const char* data, size_t size) override {
        if (!is_writable()) return -1;
        ssize_t n;
        do {
            n = ::send(fd_, data, size, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        return n;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            AddressOf(address, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            AddressOf(address, ip, port);
    }
    socket_t socket() const override { return fd_; }

private:
    // 1 when ready, 0 when the time ran out, -1 on an error or a closed peer.
    int Poll(short events, std::chrono::milliseconds timeout) const {
        pollfd entry{fd_, events, 0};
        int ready;
        do {
            ready = ::poll(&entry, 1, static_cast<int>(std::max<int64_t>(0, timeout.count())));
        } while (ready < 0 && errno == EINTR);
        if (ready > 0 && (entry.revents & (events | POLLHUP)) == 0) return -1;
        return ready;
    }

    // Waits for the client within the idle limit and what is left of the request's deadline.
    bool WaitWithinDeadline(short events) const {
        const Clock::time_point due = inHeaders_ ? std::min(headersDue_, wholeDue_) : wholeDue_;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now());
        if (left.count() <= 0) {
            expired_ = true;
            return false;
        }
        const int ready = Poll(events, std::min(left, limits_.idle));
        if (ready == 0 && left <= limits_.idle) expired_ = true;
        return ready > 0;
    }

    ssize_t Receive(char* out, size_t size) {
        ssize_t n;
        do {
            n = ::recv(fd_, out, size, 0);
        } while (n < 0 && errno == EINTR);
        return n;
    }

    int fd_;
    const RequestLimits& limits_;
    char buffer_[4096];
    size_t offset_ = 0, size_ = 0;
    Clock::time_point headersDue_{}, wholeDue_{};
    bool inHeaders_ = true;
    mutable bool expired_ = false;
};

thread_local const DeadlineStream* current = nullptr;

}  // namespace

void DeadlineServer::WidenListenQueue(int backlog) {
    const socket_t listening = svr_sock_;
    if (listening != INVALID_SOCKET) ::listen(listening, backlog);
}

bool DeadlineServer::RequestExpired() {
    return current && current->expired();
}

// The library's own loop over a kept-open connection, with the stream above in place of its socket stream
// (whose waits are bounded per read only).
bool DeadlineServer::process_and_close_socket(socket_t sock) {
    DeadlineStream stream(sock, limits_);
    current = &stream;
    bool ok = false;
    for (size_t left = keep_alive_max_count_; left > 0 && stream.WaitForRequest(svr_sock_); --left) {
        stream.BeginRequest();
        bool closed = false;
        ok = process_request(stream, left == 1, closed, [&](httplib::Request&) { stream.HeadersRead(); });
        if (stream.expired()) ++expired_;
        if (!ok || closed || stream.expired()) break;
    }
    current = nullptr;
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
}

}  // namespace tools
