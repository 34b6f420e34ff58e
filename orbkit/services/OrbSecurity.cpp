#include "orbkit/services/OrbSecurity.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace OrbKit {

std::string OrbSecurity::Md5Sum(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // One-shot digest per call: no shared hash state, so callers on any thread are safe.
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        throw std::runtime_error("OrbSecurity.Md5Sum: MD5 unavailable in the crypto library");
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex(2 * length, '0');
    for (unsigned int i = 0; i < length; ++i) {
        hex[2 * i] = kHex[digest[i] >> 4];
        hex[2 * i + 1] = kHex[digest[i] & 0xF];
    }
    return hex;
}

}  // namespace OrbKit
