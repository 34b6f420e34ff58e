#pragma once
// OrbXXTea: the XXTEA block cipher (Corrected Block TEA, Wheeler and Needham) over byte arrays and texts,
// with Base64 forms. The plaintext's length travels as one extra word at the end of the ciphertext, so a
// ciphertext is a multiple of 4 bytes and at least 8. Keys are 16 bytes: shorter ones are padded with zero
// bytes, longer ones cut. Texts are UTF-8.
//
//   std::vector<std::uint8_t> secret = OrbXxtea::OrbXXTea::Encrypt("hello", key);
//   std::optional<std::vector<std::uint8_t>> plain = OrbXxtea::OrbXXTea::Decrypt(secret, key);
//   std::string b64 = OrbXxtea::OrbXXTea::EncryptToBase64String("hello", key);
//   std::string text = OrbXxtea::OrbXXTea::DecryptBase64StringToString(b64, key);   // "hello"
//
// Decrypt gives none when the length word does not fit (a wrong key or damaged data). Errors (OrbXXTeaError):
// Base64 text that is not valid, and the ...ToString forms when there is no plaintext to decode.
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace OrbXxtea {

class OrbXXTeaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class OrbXXTea {
public:
    using Bytes = std::vector<std::uint8_t>;
    using ByteSpan = std::span<const std::uint8_t>;

    static constexpr std::uint32_t delta = 0x9E3779B9;

    // Empty data gives empty ciphertext.
    static Bytes Encrypt(ByteSpan data, ByteSpan key);
    static Bytes Encrypt(ByteSpan data, std::string_view key);
    static Bytes Encrypt(std::string_view data, ByteSpan key);
    static Bytes Encrypt(std::string_view data, std::string_view key);
    static std::string EncryptToBase64String(ByteSpan data, ByteSpan key);
    static std::string EncryptToBase64String(ByteSpan data, std::string_view key);
    static std::string EncryptToBase64String(std::string_view data, ByteSpan key);
    static std::string EncryptToBase64String(std::string_view data, std::string_view key);

    // Empty data gives empty plaintext; none when the length word fails its check.
    static std::optional<Bytes> Decrypt(ByteSpan data, ByteSpan key);
    static std::optional<Bytes> Decrypt(ByteSpan data, std::string_view key);
    // Throws OrbXXTeaError for text that is not Base64.
    static std::optional<Bytes> DecryptBase64String(std::string_view data, ByteSpan key);
    static std::optional<Bytes> DecryptBase64String(std::string_view data, std::string_view key);
    // Throw OrbXXTeaError when decryption gives no plaintext (and for text that is not Base64).
    static std::string DecryptToString(ByteSpan data, ByteSpan key);
    static std::string DecryptToString(ByteSpan data, std::string_view key);
    static std::string DecryptBase64StringToString(std::string_view data, ByteSpan key);
    static std::string DecryptBase64StringToString(std::string_view data, std::string_view key);
};

}  // namespace OrbXxtea
