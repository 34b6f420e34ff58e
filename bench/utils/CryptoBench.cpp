// XXTEA and MD5 of 1 MB. Peers: the textbook XXTEA loop over words made ahead (what remains when the
// byte packing and length word are taken away), and OpenSSL's one-shot MD5.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstring>
#include <random>

#include "orbkit/services/OrbSecurity.h"
#include "orbkit/services/OrbXXTea.h"

namespace {

constexpr std::size_t kMegabyte = 1 << 20;

// Random bytes from a fixed seed, made once by the lambda and then shared, so the ciphers and both
// MD5 runs work on the same input.
const std::vector<std::uint8_t>& Data() {
    static const std::vector<std::uint8_t> data = [] {
        std::mt19937 random(6);
        std::vector<std::uint8_t> bytes(kMegabyte);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        return bytes;
    }();
    return data;
}

const std::string kKey = "0123456789abcdef";

// Wheeler and Needham's published btea, encrypting direction.
void Btea(std::uint32_t* v, std::size_t n, const std::uint32_t key[4]) {
    // The words form a ring: the left neighbour of the first word is the last one. n must not be
    // 0, which would divide by zero and read before the array.
    std::uint32_t y, z = v[n - 1], sum = 0;
    // Short inputs get more rounds: 4 words take 6 + 13 = 19, while the 262,145 words used here
    // take 6.
    for (std::size_t rounds = 6 + 52 / n; rounds > 0; --rounds) {
        sum += 0x9E3779B9;
        // Two bits of the sum reorder the key words each round. In the first round e is 2, so
        // words 0, 1, 2, 3 use key words 2, 3, 0, 1.
        const std::uint32_t e = (sum >> 2) & 3;
        // Declared outside the loop because the last word's step below still needs p, then n - 1,
        // to choose its key word.
        std::size_t p = 0;
        for (; p < n - 1; ++p) {
            y = v[p + 1];
            // z takes the new value of this word and feeds the next one, so the words must be done
            // in order.
            z = v[p] += (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z)));
        }
        y = v[0];
        z = v[n - 1] += (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z)));
    }
}

// ... and its decrypting direction.
void BteaDecrypt(std::uint32_t* v, std::size_t n, const std::uint32_t key[4]) {
    // Starts from the sum of the last encrypting round, wrapped to 32 bits: six rounds give
    // 0xB54CDA56.
    std::uint32_t y = v[0], z, sum = static_cast<std::uint32_t>(6 + 52 / n) * 0x9E3779B9;
    for (std::size_t rounds = 6 + 52 / n; rounds > 0; --rounds) {
        const std::uint32_t e = (sum >> 2) & 3;
        std::size_t p = n - 1;
        // Runs backwards so that each word is undone with the neighbours it was encrypted with:
        // the right one already restored, the left one still encrypted.
        for (; p > 0; --p) {
            z = v[p - 1];
            y = v[p] -= (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z)));
        }
        z = v[n - 1];
        y = v[0] -= (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z)));
        sum -= 0x9E3779B9;
    }
}

void BM_XXTeaEncrypt_OrbXXTea(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(OrbXxtea::OrbXXTea::Encrypt(Data(), kKey));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMegabyte));
}

void BM_XXTeaDecrypt_OrbXXTea(benchmark::State& state) {
    // Encrypted before the loop, so only decryption is timed. The rate below counts the plain
    // megabyte, not the length of the cipher.
    const auto cipher = OrbXxtea::OrbXXTea::Encrypt(Data(), kKey);
    for (auto _ : state) benchmark::DoNotOptimize(OrbXxtea::OrbXXTea::Decrypt(cipher, kKey));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMegabyte));
}

void BM_XXTeaEncrypt_TextbookLoop(benchmark::State& state) {
    std::vector<std::uint32_t> words(kMegabyte / 4 + 1);
    // The bytes of kKey as little-endian words: "0123" is 30 31 32 33 and reads as 0x33323130.
    const std::uint32_t key[4] = {0x33323130, 0x37363534, 0x62613938, 0x66656463};
    for (auto _ : state) {
        // The loop works in place, so the input is copied in anew for each run; the copy is part
        // of the time.
        std::memcpy(words.data(), Data().data(), kMegabyte);
        words.back() = kMegabyte;
        Btea(words.data(), words.size(), key);
        benchmark::DoNotOptimize(words.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMegabyte));
}

void BM_XXTeaDecrypt_TextbookLoop(benchmark::State& state) {
    std::vector<std::uint32_t> words(kMegabyte / 4 + 1);
    const std::uint32_t key[4] = {0x33323130, 0x37363534, 0x62613938, 0x66656463};
    for (auto _ : state) {
        std::memcpy(words.data(), Data().data(), kMegabyte);
        // The input is random bytes rather than real ciphertext, which costs the same: the number
        // of operations depends only on n.
        BteaDecrypt(words.data(), words.size(), key);
        benchmark::DoNotOptimize(words.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMegabyte));
}

void BM_Md5_OrbSecurity(benchmark::State& state) {
    // Copied by range, since the data contains zero bytes that would end a C string.
    const std::string text(Data().begin(), Data().end());
    for (auto _ : state) benchmark::DoNotOptimize(OrbKit::OrbSecurity::Md5Sum(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMegabyte));
}

void BM_Md5_OpenSSL(benchmark::State& state) {
    unsigned char digest[16];
    for (auto _ : state) {
        unsigned int length = 0;
        // MD5 writes 16 bytes, the size of `digest`. The call sets up, hashes and finishes in one,
        // so the setup is timed too.
        EVP_Digest(Data().data(), Data().size(), digest, &length, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMegabyte));
}

BENCHMARK(BM_XXTeaEncrypt_OrbXXTea)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XXTeaEncrypt_TextbookLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XXTeaDecrypt_OrbXXTea)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XXTeaDecrypt_TextbookLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Md5_OrbSecurity)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Md5_OpenSSL)->Unit(benchmark::kMillisecond);

}  // namespace
