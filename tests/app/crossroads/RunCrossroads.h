#pragma once
// Runs the built game executable (CROSSROADS_BINARY_DIR/app/crossroads/crossroads) with arguments, for
// the tests of its command line: its exit status and everything it wrote (stdout and stderr together).
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace test {

struct Outcome {
    int status;  // the exit status; -1 when it did not exit normally (or could not be started)
    std::string output;
};

inline Outcome Crossroads(const std::string& args) {
    std::string cmd = std::string(CROSSROADS_BINARY_DIR) + "/app/crossroads/crossroads " + args + " 2>&1";
    Outcome r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace test
