// The browser build's own pieces (compat/) against the native build's results, under node:
// scripts/web --test runs it. Prints every mismatch and a closing count.
#include <cstdio>
#include <string>

#include "tests/app/web/WebCompatChecks.h"

int main() {
    int failed = 0;
    auto fail = [&](const std::string& message) {
        ++failed;
        std::printf("web checks: FAIL %s\n", message.c_str());
    };
    int checked = webcases::CheckNumbers(fail) + webcases::CheckJson(fail) + webcases::CheckDigests(fail);
    std::printf("web checks: %d passed, %d failed\n", checked - failed, failed);
    return failed ? 1 : 0;
}
