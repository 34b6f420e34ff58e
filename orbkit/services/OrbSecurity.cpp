/*
 * Computes MD5 digests as hexadecimal text, in one call for text in memory or in 64 KiB pieces for
 * a stream. Both ways end in the same formatter, so equal bytes give equal text. A refusal by the
 * crypto library becomes an exception, never an empty digest.
 */
#include "orbkit/services/OrbSecurity.h"

#include <openssl/evp.h>

#include <istream>
#include <memory>
#include <stdexcept>

namespace OrbKit {

namespace {

[[noreturn]] void Unavailable() {
    throw std::runtime_error("OrbSecurity.Md5Sum: MD5 unavailable in the crypto library");
}

std::string Hex(const unsigned char* digest, unsigned int length) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex(2 * length, '0');
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so byte 0xAF becomes "af" and 0x05 keeps its leading zero.
        hex[2 * i] = kHex[digest[i] >> 4];
        hex[2 * i + 1] = kHex[digest[i] & 0xF];
    }
    return hex;
}

}  // namespace

std::string OrbSecurity::Md5Sum(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // One-shot digest per call: no shared hash state, so callers on any thread are safe.
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) Unavailable();
    return Hex(digest, length);
}

std::string OrbSecurity::Md5Sum(std::istream& in) {
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) Unavailable();
    std::string chunk(std::size_t{1} << 16, '\0');
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        // The last read usually comes up short and sets the fail bit, yet its bytes still count;
        // gcount tells how many.
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got > 0 && EVP_DigestUpdate(context.get(), chunk.data(), got) != 1) Unavailable();
    }
    // Reaching the end also stops the loop, so only the bad bit marks a read error.
    if (in.bad()) throw std::runtime_error("OrbSecurity.Md5Sum: cannot read the stream");
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) Unavailable();
    return Hex(digest, length);
}

}  // namespace OrbKit
