/*
 * Converts between bytes and Base64 text with OpenSSL's block functions, adding what those leave
 * to the caller. Encoding splits long input to fit their int lengths; decoding filters and checks
 * the text first, then trims the bytes that padding stands for.
 */
#include "orbkit/services/OrbBase64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>

namespace OrbKit {

namespace {

bool IsBase64Letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool IsIgnoredSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string OrbBase64::Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    // EVP_EncodeBlock takes an int length; large inputs go through in slices of whole 3-byte groups.
    constexpr std::size_t kSlice = 3 * (1u << 28);
    text.reserve((bytes.size() + 2) / 3 * 4);
    // Each slice but the last is a multiple of three bytes, so '=' can appear only at the very end
    // of the joined text.
    for (std::size_t offset = 0; offset < bytes.size(); offset += kSlice) {
        const std::size_t count = std::min(kSlice, bytes.size() - offset);
        const std::size_t start = text.size();
        // The extra byte holds the NUL that EVP_EncodeBlock writes after its output; the resize
        // below cuts it off. Four bytes need 8 characters, so 9 are reserved.
        text.resize(start + (count + 2) / 3 * 4 + 1);
        const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data() + start),
                                            bytes.data() + offset, static_cast<int>(count));
        text.resize(start + static_cast<std::size_t>(written));
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> OrbBase64::Decode(std::string_view text) {
    // OpenSSL's block decoder neither checks padding placement nor reports the padded length, so the text
    // is checked and cleaned here first.
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (!IsIgnoredSpace(c)) clean += c;
    }
    if (clean.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    while (padding < 2 && padding < clean.size() && clean[clean.size() - 1 - padding] == '=') ++padding;
    // At most two '=' were counted as padding, so in "Q===" the one at index 1 is tested here and
    // rejected.
    for (std::size_t i = 0; i + padding < clean.size(); ++i) {
        if (!IsBase64Letter(clean[i])) return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    if (clean.empty()) return bytes;
    if (clean.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    bytes.resize(clean.size() / 4 * 3);
    const int written = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                                        static_cast<int>(clean.size()));
    if (written < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as zero bytes: "QQ==" reports 3, and taking off 2 leaves the
    // single real byte.
    bytes.resize(static_cast<std::size_t>(written) - padding);
    return bytes;
}

}  // namespace OrbKit
