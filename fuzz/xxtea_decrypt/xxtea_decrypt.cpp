// Fuzzes XXTEA decryption of damaged data: the first byte picks a key length (0 to 20), the key follows,
// the rest is the ciphertext (as bytes and as Base64 text). Decryption gives a plaintext or none, the text
// forms fail only with OrbXXTeaError, and a plaintext that comes out encrypts and decrypts back.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "orbkit/services/OrbXXTea.h"

using OrbXxtea::OrbXXTea;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t keyLength = std::min<std::size_t>(data[0] % 21, size - 1);
    const OrbXXTea::ByteSpan key(data + 1, keyLength);
    const OrbXXTea::ByteSpan cipher(data + 1 + keyLength, size - 1 - keyLength);
    if (const auto plain = OrbXXTea::Decrypt(cipher, key)) {
        if (plain->size() > cipher.size()) std::abort();
        if (OrbXXTea::Decrypt(OrbXXTea::Encrypt(*plain, key), key) != *plain) std::abort();
    }
    const std::string_view text(reinterpret_cast<const char*>(cipher.data()), cipher.size());
    try {
        OrbXXTea::DecryptBase64StringToString(text, key);
    } catch (const OrbXxtea::OrbXXTeaError&) {
    }
    return 0;
}
