#pragma once
// A small tmpfs mounted for one test, to make a full or read-only disk for real. Mounting needs root:
// elsewhere ok() is false and the test skips with one line.
//
//   test::SmallDisk disk(512 * 1024);
//   if (!disk.ok()) GTEST_SKIP() << disk.why();
//   disk.Fill();           // nothing left to write
//   disk.MakeReadOnly();
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace test {

class SmallDisk {
public:
    explicit SmallDisk(size_t bytes) : dir_(MakeTempDir("small-disk-")) {
        if (::geteuid() != 0) {
            why_ = "a small disk needs root (to mount a tmpfs)";
            return;
        }
        const std::string options = "size=" + std::to_string(bytes);
        if (::mount("tmpfs", dir_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            why_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
        ::rmdir(dir_.c_str());
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ok() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::string& dir() const { return dir_; }

    // Writes a filler file until the disk refuses more.
    void Fill() {
        const int fd = ::open((dir_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        const std::vector<char> block(4096, 'f');
        for (size_t size = block.size(); fd >= 0 && size > 0;)
            if (::write(fd, block.data(), size) < 0) size /= 2;
        if (fd >= 0) ::close(fd);
    }
    void Unfill() { ::unlink((dir_ + "/filler").c_str()); }
    bool MakeReadOnly() {
        return ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    std::string dir_;
    std::string why_;
    bool mounted_ = false;
};

}  // namespace test
