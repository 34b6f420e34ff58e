/*
 * Exercises the cipher's byte, string and Base64 forms: a known answer, ciphertext sizes, key
 * fitting, round trips and failures. Encrypt appends the plain length as a 4-byte word, and
 * Decrypt uses that word to trim the padding and to notice a wrong key or damage. The byte form of
 * Decrypt reports failure as nullopt, while the Base64 and string forms throw OrbXXTeaError.
 */
#include "orbkit/services/OrbXXTea.h"

#include <gtest/gtest.h>

namespace OrbXxtea {
namespace {

using Bytes = OrbXXTea::Bytes;

Bytes BytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// Makes repeatable test bytes. The step of 37 is odd, so values repeat only after 256 bytes; the
// cast wraps larger sums.
Bytes Sequence(std::size_t n, std::uint8_t seed = 1) {
    Bytes data;
    for (std::size_t i = 0; i < n; ++i) data.push_back(static_cast<std::uint8_t>(seed + 37 * i));
    return data;
}

TEST(OrbXXTea, KnownAnswerOfThePublishedCipher) {
    // The widely published example of this XXTEA convention (length word, zero-padded key).
    EXPECT_EQ(OrbXXTea::EncryptToBase64String(
                  "Hello World! \xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\xAD\xE5\x9B\xBD\xEF\xBC\x81",
                  "1234567890"),
              "QncB1C0rHQoZ1eRiPM4dsZtRi9pNrp7sqvX76cFXvrrIHXL6");
}

TEST(OrbXXTea, CiphertextLengthCarriesALengthWord) {
    // Data is rounded up to 4-byte words and one length word is added: 5 bytes take two words plus
    // one, which is 12 bytes. Empty input is the exception and stays empty.
    for (std::size_t n = 1; n <= 4; ++n) EXPECT_EQ(OrbXXTea::Encrypt(Sequence(n), "key").size(), 8u) << n;
    for (std::size_t n = 5; n <= 8; ++n) EXPECT_EQ(OrbXXTea::Encrypt(Sequence(n), "key").size(), 12u) << n;
    EXPECT_EQ(OrbXXTea::Encrypt(Sequence(9), "key").size(), 16u);
    EXPECT_TRUE(OrbXXTea::Encrypt(Bytes{}, "key").empty());
    EXPECT_EQ(OrbXXTea::Decrypt(Bytes{}, "key"), Bytes{});
}

TEST(OrbXXTea, KeysArePaddedWithZerosOrCutTo16Bytes) {
    const Bytes data = Sequence(13);
    Bytes padded = BytesOf("abcde");
    padded.resize(16, 0);
    EXPECT_EQ(OrbXXTea::Encrypt(data, "abcde"), OrbXXTea::Encrypt(data, padded));
    const Bytes longKey = Sequence(20, 9);
    const Bytes cut(longKey.begin(), longKey.begin() + 16);
    EXPECT_EQ(OrbXXTea::Encrypt(data, longKey), OrbXXTea::Encrypt(data, cut));
    Bytes changedTail = longKey;
    // Byte 19 lies beyond the 16 bytes that count, so changing it leaves the ciphertext as it was.
    changedTail[19] ^= 0xFF;
    EXPECT_EQ(OrbXXTea::Encrypt(data, changedTail), OrbXXTea::Encrypt(data, longKey));
    EXPECT_NE(OrbXXTea::Encrypt(data, "abcdf"), OrbXXTea::Encrypt(data, "abcde"));
}

TEST(OrbXXTea, RoundTripsInEveryForm) {
    // The letter c is written as \x63 because a plain c after \xA9 would be read as another digit
    // of that hexadecimal escape.
    const std::string key = "s\xC3\xA9\x63ret";
    // Lengths 1 to 40 meet every remainder modulo 4, so each amount of word padding is removed
    // again.
    for (std::size_t n = 1; n <= 40; ++n) {
        const Bytes data = Sequence(n, static_cast<std::uint8_t>(n));
        EXPECT_EQ(OrbXXTea::Decrypt(OrbXXTea::Encrypt(data, key), key), data) << n;
        EXPECT_EQ(
            OrbXXTea::DecryptBase64String(OrbXXTea::EncryptToBase64String(data, BytesOf(key)), BytesOf(key)),
            data);
    }
    const std::string text = "gr\xC3\xBC\xC3\x9F dich";
    EXPECT_EQ(OrbXXTea::DecryptToString(OrbXXTea::Encrypt(text, key), key), text);
    EXPECT_EQ(OrbXXTea::DecryptBase64StringToString(OrbXXTea::EncryptToBase64String(text, key), key), text);
}

TEST(OrbXXTea, WrongKeyOrDamagedDataGivesNothing) {
    const Bytes secret = OrbXXTea::Encrypt(Sequence(20), "right");
    for (const char* key : {"wrong", "Right", "right\x01", ""})
        EXPECT_EQ(OrbXXTea::Decrypt(secret, key), std::nullopt) << key;
    Bytes damaged = secret;
    // A single flipped bit is enough: it garbles the deciphered words, and the length word no
    // longer fits the data.
    damaged[3] ^= 1;
    EXPECT_EQ(OrbXXTea::Decrypt(damaged, "right"), std::nullopt);
    EXPECT_THROW(OrbXXTea::DecryptToString(secret, "wrong"), OrbXXTeaError);
    EXPECT_THROW(
        OrbXXTea::DecryptBase64StringToString(OrbXXTea::EncryptToBase64String(Sequence(5), "a"), "b"),
        OrbXXTeaError);
}

TEST(OrbXXTea, OddLengthsAndInvalidBase64) {
    // Cut or short ciphertexts are zero-filled to whole words and then fail (or pass) the length check;
    // they never read past the data.
    const Bytes secret = OrbXXTea::Encrypt(Sequence(30), "k");
    for (std::size_t n = 1; n < secret.size(); ++n) {
        const Bytes cut(secret.begin(), secret.begin() + static_cast<long>(n));
        const auto plain = OrbXXTea::Decrypt(cut, "k");
        if (plain) {
            // The cut is rounded up to whole words and one of them is the length, which bounds the
            // plain text: for n = 30 that is 32 - 4 = 28 bytes.
            EXPECT_LE(plain->size(), (n + 3) / 4 * 4 - 4);
        }
    }
    // One word is not enciphered at all: its value is read directly as the length, so zero passes.
    EXPECT_EQ(OrbXXTea::Decrypt(Bytes{0, 0, 0, 0}, "k"), Bytes{});
    // The word claims one byte of plain text, but no data word accompanies it, so the length check
    // refuses it.
    EXPECT_EQ(OrbXXTea::Decrypt(Bytes{1, 0, 0, 0}, "k"), std::nullopt);
    EXPECT_THROW(OrbXXTea::DecryptBase64String("not base64!", "k"), OrbXXTeaError);
    EXPECT_THROW(OrbXXTea::DecryptBase64StringToString("Zg=", "k"), OrbXXTeaError);
    EXPECT_EQ(OrbXXTea::DecryptBase64String("", "k"), Bytes{});
}

}  // namespace
}  // namespace OrbXxtea
