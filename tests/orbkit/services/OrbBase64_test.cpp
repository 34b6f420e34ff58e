/*
 * Checks the Base64 codec in both directions: known pairs, tolerance for white space and refusal
 * of damaged text. Encode gives a string, and Decode gives an optional byte vector that is empty
 * of value when the text is invalid.
 */
#include "orbkit/services/OrbBase64.h"

#include <gtest/gtest.h>

namespace OrbKit {
namespace {

std::vector<std::uint8_t> BytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(OrbBase64, Rfc4648Vectors) {
    const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                           {"f", "Zg=="},
                                                           {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},
                                                           {"foob", "Zm9vYg=="},
                                                           {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(OrbBase64::Encode(BytesOf(plain)), encoded);
        EXPECT_EQ(OrbBase64::Decode(encoded), BytesOf(plain));
    }
    // These bytes yield both non-alphanumeric symbols, + and /, and include a zero byte, which
    // must not end the data.
    const std::vector<std::uint8_t> binary = {0xFB, 0xFF, 0x00, 0x3E};
    EXPECT_EQ(OrbBase64::Encode(binary), "+/8APg==");
    EXPECT_EQ(OrbBase64::Decode("+/8APg=="), binary);
}

TEST(OrbBase64, WhiteSpaceIsIgnoredAnywhere) {
    EXPECT_EQ(OrbBase64::Decode(" Zm9v\r\nYmFy\t"), BytesOf("foobar"));
    EXPECT_EQ(OrbBase64::Decode("Zm 9v Yg ==\n"), BytesOf("foob"));
}

TEST(OrbBase64, DamagedTextIsRefused) {
    // Covers wrong padding, text after padding, a missing final symbol and symbols outside the
    // alphabet, including the URL-safe minus. Bytes of 0x80 are negative where char is signed, so
    // a decoder must not use them directly as a table index.
    for (const char* text :
         {"Zg=", "Z===", "Zm9v!", "Zg==Zg==", "=Zg=", "Zm9", "Zm-v", "Zm9v\x80\x80\x80\x80", "===="}) {
        EXPECT_EQ(OrbBase64::Decode(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace OrbKit
