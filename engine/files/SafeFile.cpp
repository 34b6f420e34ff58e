#include "engine/files/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

std::string Reason() {
    return std::strerror(errno);
}

bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and says whether the close succeeded (a failed close may mean lost data).
    bool Close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

template <typename Buffer>
std::optional<Buffer> ReadInto(const std::string& path, size_t maxBytes, std::string* error) {
    // Non-blocking, so opening a named pipe with no writer returns at once; fstat then refuses it.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        Fail(error, "cannot open " + path + ": " + Reason());
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        Fail(error, "cannot read " + path + ": " + Reason());
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        Fail(error, "cannot read " + path + ": " + KindOf(st.st_mode) + ", not a regular file");
        return std::nullopt;
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        Fail(error, "cannot read " + path + ": larger than " + std::to_string(maxBytes) + " bytes");
        return std::nullopt;
    }
    Buffer bytes(static_cast<size_t>(st.st_size), 0);
    size_t done = 0;
    // The file may grow while it is read: read one byte past the limit to notice.
    for (;;) {
        if (done == bytes.size()) {
            if (bytes.size() > maxBytes) {
                Fail(error, "cannot read " + path + ": larger than " + std::to_string(maxBytes) + " bytes");
                return std::nullopt;
            }
            bytes.resize(std::min(maxBytes + 1, std::max<size_t>(bytes.size() * 2, 4096)));
        }
        ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Fail(error, "cannot read " + path + ": " + Reason());
            return std::nullopt;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

}  // namespace

std::optional<std::vector<uint8_t>> SafeFile::Read(const std::string& path, size_t maxBytes,
                                                   std::string* error) {
    return ReadInto<std::vector<uint8_t>>(path, maxBytes, error);
}

std::optional<std::string> SafeFile::ReadText(const std::string& path, size_t maxBytes, std::string* error) {
    return ReadInto<std::string>(path, maxBytes, error);
}

std::string SafeFile::WhyNotReplaceable(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? std::string() : Reason();
    if (S_ISREG(st.st_mode)) return {};
    return std::string(KindOf(st.st_mode)) + ", not a regular file";
}

bool SafeFile::Replace(const std::string& path, std::string_view text, std::string* error) {
    return Replace(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

bool SafeFile::Replace(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
    if (std::string why = WhyNotReplaceable(path); !why.empty())
        return Fail(error, "refusing to replace " + path + ": " + why);
    const std::string tmp = path + ".tmp";
    // A stale temporary file of ours from an earlier crash goes; anything else there stays, and we stop.
    if (std::string why = WhyNotReplaceable(tmp); !why.empty())
        return Fail(error, "refusing to replace " + path + ": " + tmp + " is " + why);
    ::unlink(tmp.c_str());
    // O_EXCL with O_NOFOLLOW: the temporary file is always a new regular file of ours.
    Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (fd.get() < 0) return Fail(error, "cannot create " + tmp + ": " + Reason());
    auto abandon = [&](const std::string& what) {
        std::string reason = what + " " + path + ": " + Reason();
        ::unlink(tmp.c_str());
        return Fail(error, reason);
    };
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return abandon("cannot write");
        done += static_cast<size_t>(n);
    }
    // The rename is only as durable as the data it points at.
    bool synced = ::fsync(fd.get()) == 0;
    if (!fd.Close() || !synced) return abandon("cannot flush");
    // Checked again just before the rename: the target may have changed while we wrote.
    if (std::string why = WhyNotReplaceable(path); !why.empty()) {
        ::unlink(tmp.c_str());
        return Fail(error, "refusing to replace " + path + ": " + why);
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) return abandon("cannot replace");
    return true;
}

}  // namespace engine
