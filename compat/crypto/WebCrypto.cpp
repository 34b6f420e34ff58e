/*
 * Computes MD5 digests and converts Base64 blocks behind OpenSSL's EVP function names. One-shot
 * and piecewise digests share one path: updates append to the context's buffer, and the final call
 * hands that whole buffer to EVP_Digest, which runs Md5. A context takes data only after an init
 * has set its type, and the one accepted type is recognized by the address that EVP_md5 returns.
 * The Base64 pair keeps no state and writes straight into the caller's buffers.
 */
#include <cstdint>
#include <cstring>
#include <string>

#include "openssl/evp.h"

struct evp_md_st {
    int size;
};

struct evp_md_ctx_st {
    // Null until init succeeds; update and final refuse a context in that state.
    const EVP_MD* type = nullptr;
    // Holds the entire message until final, so memory grows with the input.
    std::string pending;
};

namespace {

const evp_md_st kMd5{16};

// c must lie between 1 and 31, because shifting 32 bits by 32 is undefined. The amounts in kShift
// run from 4 to 23.
uint32_t Rotl(uint32_t x, int c) {
    return (x << c) | (x >> (32 - c));
}

// RFC 1321.
void Md5(const unsigned char* data, size_t count, unsigned char out[16]) {
    static const int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                   5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                   4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                   6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    static uint32_t k[64];
    static bool ready = false;
    if (!ready) {
        static const uint32_t kTable[64] = {
            0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
            0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
            0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
            0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
            0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
            0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
            0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
            0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
        std::memcpy(k, kTable, sizeof k);
        ready = true;
    }
    uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    const uint64_t bits = static_cast<uint64_t>(count) * 8;
    // Padding takes at least 9 bytes, the 0x80 marker and the 8-byte bit count, so 55 bytes still
    // fit one block of 64 while 56 need 128.
    const size_t total = (count + 8) / 64 * 64 + 64;
    unsigned char block[64];
    for (size_t offset = 0; offset < total; offset += 64) {
        // The padded message is never built as a whole: each block is filled byte by byte, with
        // the bit count's lowest byte first. Nothing at or past count is read, so an empty input
        // never touches data.
        for (size_t i = 0; i < 64; ++i) {
            const size_t at = offset + i;
            if (at < count)
                block[i] = data[at];
            else if (at == count)
                block[i] = 0x80;
            else if (at >= total - 8)
                block[i] = static_cast<unsigned char>(bits >> (8 * (at - (total - 8))));
            else
                block[i] = 0;
        }
        // Assembling words from single bytes, lowest first, gives the same digest whatever the
        // machine's byte order.
        uint32_t m[16];
        for (int i = 0; i < 16; ++i)
            m[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 |
                   uint32_t(block[i * 4 + 2]) << 16 | uint32_t(block[i * 4 + 3]) << 24;
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
        // Each round of 16 steps uses every message word once, in its own order: steps 16, 17 and
        // 18 take words 1, 6 and 11.
        for (int i = 0; i < 64; ++i) {
            uint32_t f;
            int g;
            if (i < 16)
                f = (b & c) | (~b & d), g = i;
            else if (i < 32)
                f = (d & b) | (~d & c), g = (5 * i + 1) % 16;
            else if (i < 48)
                f = b ^ c ^ d, g = (3 * i + 5) % 16;
            else
                f = c ^ (b | ~d), g = (7 * i) % 16;
            // The order matters: c takes b before b changes, and a is replaced last because the
            // sum still reads it.
            const uint32_t next = d;
            d = c;
            c = b;
            b = b + Rotl(a + f + k[i] + m[g], kShift[i]);
            a = next;
        }
        h[0] += a, h[1] += b, h[2] += c, h[3] += d;
    }
    for (int i = 0; i < 16; ++i) out[i] = static_cast<unsigned char>(h[i / 4] >> (8 * (i % 4)));
}

const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kLetters, so both must change together. Padding counts as 0 to fill its six bits;
// -1 marks a foreign letter.
int LetterValue(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    if (c == '=') return 0;
    return -1;
}

}  // namespace

const EVP_MD* EVP_md5() {
    return &kMd5;
}

int EVP_Digest(const void* data, size_t count, unsigned char* md, unsigned int* size, const EVP_MD* type,
               ENGINE*) {
    if (type != &kMd5 || !md) return 0;
    Md5(static_cast<const unsigned char*>(data), count, md);
    if (size) *size = 16;
    return 1;
}

EVP_MD_CTX* EVP_MD_CTX_new() {
    return new evp_md_ctx_st;
}

void EVP_MD_CTX_free(EVP_MD_CTX* context) {
    delete context;
}

int EVP_DigestInit_ex(EVP_MD_CTX* context, const EVP_MD* type, ENGINE*) {
    if (!context || type != &kMd5) return 0;
    context->type = type;
    // Dropping leftover pieces lets a context be reused for a new message.
    context->pending.clear();
    return 1;
}

int EVP_DigestUpdate(EVP_MD_CTX* context, const void* data, size_t count) {
    if (!context || !context->type) return 0;
    context->pending.append(static_cast<const char*>(data), count);
    return 1;
}

int EVP_DigestFinal_ex(EVP_MD_CTX* context, unsigned char* md, unsigned int* size) {
    if (!context || !context->type) return 0;
    const int ok =
        EVP_Digest(context->pending.data(), context->pending.size(), md, size, context->type, nullptr);
    // The buffer is emptied even when the digest failed, as on a null md. The type stays, so later
    // updates start a new message without another init.
    context->pending.clear();
    return ok;
}

// t needs 4 letters for each started group of 3 bytes, plus the NUL: 4 input bytes need 9. With n
// at 0 only the NUL is written.
int EVP_EncodeBlock(unsigned char* t, const unsigned char* f, int n) {
    int written = 0;
    for (int i = 0; i < n; i += 3) {
        const int left = n - i;
        // Missing bytes count as zero. The single byte 0x4D gives the six-bit values 19 and 16,
        // then two padding letters: "TQ==".
        const uint32_t v =
            uint32_t(f[i]) << 16 | (left > 1 ? uint32_t(f[i + 1]) << 8 : 0) | (left > 2 ? f[i + 2] : 0);
        t[written++] = kLetters[(v >> 18) & 63];
        t[written++] = kLetters[(v >> 12) & 63];
        t[written++] = left > 1 ? kLetters[(v >> 6) & 63] : '=';
        t[written++] = left > 2 ? kLetters[v & 63] : '=';
    }
    t[written] = 0;
    return written;
}

// The length returned includes padding bytes, so "TQ==" yields 0x4D, 0, 0 and returns 3; the
// caller must subtract the padding itself. On -1 for a bad letter, earlier groups are already in
// t.
int EVP_DecodeBlock(unsigned char* t, const unsigned char* f, int n) {
    if (n % 4 != 0) return -1;
    int written = 0;
    for (int i = 0; i < n; i += 4) {
        uint32_t v = 0;
        for (int j = 0; j < 4; ++j) {
            const int x = LetterValue(f[i + j]);
            if (x < 0) return -1;
            v = v << 6 | static_cast<uint32_t>(x);
        }
        t[written++] = static_cast<unsigned char>(v >> 16);
        t[written++] = static_cast<unsigned char>(v >> 8);
        t[written++] = static_cast<unsigned char>(v);
    }
    return written;
}
