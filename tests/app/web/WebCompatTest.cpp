// The values the browser build's own number conversions, MD5 and Base64 must give (WebCompatCases.h) are
// the native libraries' results: checked here against libstdc++, OrbJSON and libcrypto.
#include <gtest/gtest.h>

#include "tests/app/web/WebCompatChecks.h"

namespace {

template <typename Check>
void ExpectNoMismatch(Check check) {
    std::vector<std::string> failures;
    EXPECT_GT(check([&](const std::string& message) { failures.push_back(message); }), 0);
    for (const std::string& f : failures) ADD_FAILURE() << f;
}

TEST(WebCompatCases, NumberTextsAreTheNativeOnes) {
    ExpectNoMismatch(webcases::CheckNumbers);
}

TEST(WebCompatCases, JsonNumbersAreTheNativeOnes) {
    ExpectNoMismatch(webcases::CheckJson);
}

TEST(WebCompatCases, DigestsAndBase64AreTheNativeOnes) {
    ExpectNoMismatch(webcases::CheckDigests);
}

}  // namespace
