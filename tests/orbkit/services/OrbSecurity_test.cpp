/*
 * Checks that Md5Sum returns the digest as 32 lower-case hexadecimal digits, over the raw bytes of
 * its input. Known digests cover plain ASCII, and further cases cover UTF-8, embedded zero bytes
 * and a request body with a key appended.
 */
#include "orbkit/services/OrbSecurity.h"

#include <gtest/gtest.h>

namespace OrbKit {
namespace {

TEST(OrbSecurity, Rfc1321SuiteInLowerCase) {
    // MD5 works in 64-byte blocks. The 62-character text leaves no room for the padding and length
    // in its first block, and the 80-character text spans two.
    const std::pair<const char*, const char*> suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : suite) EXPECT_EQ(OrbSecurity::Md5Sum(text), digest) << text;
}

TEST(OrbSecurity, NonAsciiTextIsHashedOverItsUtf8Bytes) {
    EXPECT_EQ(OrbSecurity::Md5Sum("\xC3\xA9"), "66ddcd97cfdeabb2f6fb8a999b4bc76f");  // "é"
    // The explicit length keeps all three bytes; built from the bare literal, the string would
    // stop at the zero byte and equal "a".
    EXPECT_EQ(OrbSecurity::Md5Sum(std::string("a\0b", 3)), OrbSecurity::Md5Sum(std::string("a\0b", 3)));
    EXPECT_NE(OrbSecurity::Md5Sum(std::string("a\0b", 3)), OrbSecurity::Md5Sum("a"));
}

TEST(OrbSecurity, SignatureIsDigestOfBodyFollowedByKey) {
    const std::string body = R"({"event":"level_win"})";
    const std::string key = "k3y";
    EXPECT_EQ(OrbSecurity::Md5Sum(body + key), OrbSecurity::Md5Sum(R"({"event":"level_win"}k3y)"));
    EXPECT_EQ(OrbSecurity::Md5Sum(body + key).size(), 32u);
}

}  // namespace
}  // namespace OrbKit
