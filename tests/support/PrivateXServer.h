#pragma once
// A private X server (Xvfb) for tests that open windows or GL contexts: Start() spawns one on a free
// display number (Xvfb picks it and writes it back once it accepts connections) and points DISPLAY at it;
// Stop() ends it and puts DISPLAY back as it was. Never a fixed, shared display.
//
//   test::PrivateXServer x;
//   if (!x.Start()) GTEST_SKIP() << "no Xvfb";
//   ... open a window ...
//   x.Stop();   // also on destruction
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define CROSSROADS_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CROSSROADS_LSAN 1
#endif
#endif
#ifdef CROSSROADS_LSAN
#include <sanitizer/lsan_interface.h>
#endif

extern char** environ;

namespace test {

class PrivateXServer {
public:
    ~PrivateXServer() { Stop(); }

    // False when there is no Xvfb (or it did not come up).
    bool Start() {
        if (pid_ > 0) return true;
        if (const char* d = std::getenv("DISPLAY")) hadDisplay_ = true, oldDisplay_ = d;
        int fds[2];
        if (pipe(fds) != 0) return false;
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                              "1280x1024x24", "-nolisten",  "tcp",      nullptr};
        if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            pid_ = 0;
            close(fds[0]), close(fds[1]);
            return false;
        }
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            Stop();
            return false;
        }
        display_ = ":" + number;
        setenv("DISPLAY", display_.c_str(), 1);
        return true;
    }
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
        if (hadDisplay_)
            setenv("DISPLAY", oldDisplay_.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    bool running() const { return pid_ > 0; }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
    bool hadDisplay_ = false;
    std::string oldDisplay_;
};

// The system's video, GL and bus libraries keep per-process allocations they never free: while one of
// these lives, the leak check leaves out what is allocated (the engine's own steps are checked by the
// headless tests). Does nothing outside a sanitizer build.
class SystemLibrariesMayLeak {
public:
    SystemLibrariesMayLeak() { Disable(); }
    ~SystemLibrariesMayLeak() { Enable(); }
    SystemLibrariesMayLeak(const SystemLibrariesMayLeak&) = delete;
    SystemLibrariesMayLeak& operator=(const SystemLibrariesMayLeak&) = delete;
    static void Disable() {
#ifdef CROSSROADS_LSAN
        __lsan_disable();
#endif
    }
    static void Enable() {
#ifdef CROSSROADS_LSAN
        __lsan_enable();
#endif
    }
};

}  // namespace test
