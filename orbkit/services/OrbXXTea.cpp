/*
 * Turns byte arrays or texts into XXTEA ciphertext and back, with optional Base64 on the outside.
 * The public overloads view texts as byte spans and lead to EncryptBytes or DecryptBytes, which
 * fill one buffer, wrap it in Words and run the rounds over it in place. Decryption retraces
 * encryption's rounds and words in reverse order. A stored length that does not fit travels as
 * nullopt until ToText turns it into an exception.
 */
#include "orbkit/services/OrbXXTea.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "orbkit/services/OrbBase64.h"

namespace OrbXxtea {

namespace {

using Bytes = OrbXXTea::Bytes;
using ByteSpan = OrbXXTea::ByteSpan;
using Key = std::array<std::uint32_t, 4>;

// Views the text's bytes without copying, so the span is valid only while the text's storage
// lives.
ByteSpan AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The cipher works on little-endian 32-bit words; it runs directly on the byte buffer that becomes the
// result, so a call makes one allocation and no copies beyond the input.
class Words {
public:
    // The pointer is not owned and copies share the same bytes, so the round functions take Words
    // by value and still change the caller's buffer.
    explicit Words(std::uint8_t* bytes, std::size_t count) : _bytes(bytes), _count(count) {}
    std::size_t size() const { return _count; }
    std::uint32_t operator[](std::size_t i) const {
        std::uint32_t value;
        // memcpy works whatever the alignment of the bytes.
        std::memcpy(&value, _bytes + 4 * i, 4);
        if constexpr (std::endian::native == std::endian::big) value = __builtin_bswap32(value);
        return value;
    }
    void Set(std::size_t i, std::uint32_t value) {
        if constexpr (std::endian::native == std::endian::big) value = __builtin_bswap32(value);
        std::memcpy(_bytes + 4 * i, &value, 4);
    }

private:
    std::uint8_t* _bytes;
    std::size_t _count;
};

Key PrepareKey(ByteSpan key) {
    Key k{};
    // Byte i goes to word i / 4, lowest byte first: key bytes 01 02 03 04 05 give k[0] =
    // 0x04030201 and k[1] = 5.
    for (std::size_t i = 0; i < 16 && i < key.size(); ++i)
        k[i / 4] |= static_cast<std::uint32_t>(key[i]) << (8 * (i % 4));
    return k;
}

// Mixes a word's neighbours in the ring, y after it and z before it, with the round's sum and one
// key word. Since e is 0 to 3, (p & 3) ^ e is too, and indexes k within bounds.
inline std::uint32_t MX(std::uint32_t sum, std::uint32_t y, std::uint32_t z, std::size_t p, std::uint32_t e,
                        const Key& k) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

void EncryptWords(Words v, const Key& k) {
    const std::size_t n = v.size();
    // One word has no neighbour to mix with, and zero words would divide by zero below.
    if (n < 2) return;
    std::uint32_t z = v[n - 1], y = 0, sum = 0;
    // Short inputs get more rounds: 2 words take 6 + 26 = 32, 3 words take 23, more than 52 take
    // 6.
    for (std::size_t q = 6 + 52 / n; q > 0; --q) {
        sum += OrbXXTea::delta;
        const std::uint32_t e = (sum >> 2) & 3;
        std::size_t p = 0;
        for (; p < n - 1; ++p) {
            y = v[p + 1];
            z = v[p] + MX(sum, y, z, p, e, k);
            v.Set(p, z);
        }
        // p left the loop as n - 1; the last word's next neighbour is word 0, already changed in
        // this round.
        y = v[0];
        z = v[n - 1] + MX(sum, y, z, p, e, k);
        v.Set(n - 1, z);
    }
}

void DecryptWords(Words v, const Key& k) {
    const std::size_t n = v.size();
    if (n < 2) return;
    const auto q = static_cast<std::uint32_t>(6 + 52 / n);
    // This is the sum encryption ended on, modulo 2^32. As delta is odd and q is 6 to 32, it
    // reaches 0 after exactly q subtractions and no sooner.
    std::uint32_t z = 0, y = v[0], sum = q * OrbXXTea::delta;
    while (sum != 0) {
        const std::uint32_t e = (sum >> 2) & 3;
        // Going from last to first gives each word the neighbours it was encrypted with: the next
        // one already restored, the previous one not yet.
        std::size_t p = n - 1;
        for (; p > 0; --p) {
            z = v[p - 1];
            y = v[p] - MX(sum, y, z, p, e, k);
            v.Set(p, y);
        }
        z = v[n - 1];
        y = v[0] - MX(sum, y, z, p, e, k);
        v.Set(0, y);
        sum -= OrbXXTea::delta;
    }
}

// Bytes are packed into words little-endian, the last word zero-filled; encryption appends one word holding
// the plaintext length.
Bytes EncryptBytes(ByteSpan data, ByteSpan key) {
    // Without this, empty data would come out as a bare length word, since a single word skips the
    // cipher.
    if (data.empty()) return {};
    // 5 bytes need 2 data words plus the length word, so 12 bytes come out.
    const std::size_t words = (data.size() + 3) / 4 + 1;
    Bytes buffer(words * 4, 0);
    std::memcpy(buffer.data(), data.data(), data.size());
    Words v(buffer.data(), words);
    v.Set(words - 1, static_cast<std::uint32_t>(data.size()));
    EncryptWords(v, PrepareKey(key));
    return buffer;
}

// The ciphertext is packed without a length word (a partial last word zero-filled); after decryption the last
// word must name a length that fits the words before it.
std::optional<Bytes> DecryptBytes(ByteSpan data, ByteSpan key) {
    // An engaged but empty result, distinct from nullopt; with zero words, v[words - 1] below
    // would read before the buffer.
    if (data.empty()) return Bytes{};
    const std::size_t words = (data.size() + 3) / 4;
    Bytes buffer(words * 4, 0);
    std::memcpy(buffer.data(), data.data(), data.size());
    Words v(buffer.data(), words);
    DecryptWords(v, PrepareKey(key));
    // Signed 64-bit, so that capacity - 7 can go below zero for one word instead of wrapping.
    const auto capacity = static_cast<std::int64_t>(words) * 4;
    const std::int64_t length = v[words - 1];
    // The data fills all words but the last with at most 3 bytes of padding: 3 words give capacity
    // 12 and allow lengths 5 to 8.
    if (length < capacity - 7 || length > capacity - 4) return std::nullopt;
    buffer.resize(static_cast<std::size_t>(length));
    return buffer;
}

Bytes FromBase64(std::string_view text) {
    std::optional<Bytes> bytes = OrbKit::OrbBase64::Decode(text);
    if (!bytes) throw OrbXXTeaError("OrbXXTea: the text is not valid Base64");
    // The explicit move is needed because *bytes is not a local variable that return would move by
    // itself.
    return std::move(*bytes);
}

std::string ToText(const std::optional<Bytes>& plain) {
    if (!plain) throw OrbXXTeaError("OrbXXTea: no plaintext to decode (wrong key or damaged data)");
    return {plain->begin(), plain->end()};
}

}  // namespace

Bytes OrbXXTea::Encrypt(ByteSpan data, ByteSpan key) {
    return EncryptBytes(data, key);
}
Bytes OrbXXTea::Encrypt(ByteSpan data, std::string_view key) {
    return EncryptBytes(data, AsBytes(key));
}
Bytes OrbXXTea::Encrypt(std::string_view data, ByteSpan key) {
    return EncryptBytes(AsBytes(data), key);
}
Bytes OrbXXTea::Encrypt(std::string_view data, std::string_view key) {
    return EncryptBytes(AsBytes(data), AsBytes(key));
}

std::string OrbXXTea::EncryptToBase64String(ByteSpan data, ByteSpan key) {
    return OrbKit::OrbBase64::Encode(EncryptBytes(data, key));
}
std::string OrbXXTea::EncryptToBase64String(ByteSpan data, std::string_view key) {
    return EncryptToBase64String(data, AsBytes(key));
}
std::string OrbXXTea::EncryptToBase64String(std::string_view data, ByteSpan key) {
    return EncryptToBase64String(AsBytes(data), key);
}
std::string OrbXXTea::EncryptToBase64String(std::string_view data, std::string_view key) {
    return EncryptToBase64String(AsBytes(data), AsBytes(key));
}

std::optional<Bytes> OrbXXTea::Decrypt(ByteSpan data, ByteSpan key) {
    return DecryptBytes(data, key);
}
std::optional<Bytes> OrbXXTea::Decrypt(ByteSpan data, std::string_view key) {
    return DecryptBytes(data, AsBytes(key));
}

// The decoded temporary lives until the end of the full expression, so the span DecryptBytes reads
// stays valid.
std::optional<Bytes> OrbXXTea::DecryptBase64String(std::string_view data, ByteSpan key) {
    return DecryptBytes(FromBase64(data), key);
}
std::optional<Bytes> OrbXXTea::DecryptBase64String(std::string_view data, std::string_view key) {
    return DecryptBase64String(data, AsBytes(key));
}

std::string OrbXXTea::DecryptToString(ByteSpan data, ByteSpan key) {
    return ToText(DecryptBytes(data, key));
}
std::string OrbXXTea::DecryptToString(ByteSpan data, std::string_view key) {
    return ToText(DecryptBytes(data, AsBytes(key)));
}
std::string OrbXXTea::DecryptBase64StringToString(std::string_view data, ByteSpan key) {
    return ToText(DecryptBase64String(data, key));
}
std::string OrbXXTea::DecryptBase64StringToString(std::string_view data, std::string_view key) {
    return ToText(DecryptBase64String(data, AsBytes(key)));
}

}  // namespace OrbXxtea
