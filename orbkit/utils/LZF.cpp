#include "orbkit/utils/LZF.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

namespace OrbKit::Utils {

namespace {

inline std::uint32_t Slot(std::uint32_t h) {
    return ((h ^ (h << 5)) >> ((10u - 5u * h) & 31u)) & static_cast<std::uint32_t>(LZF::HSIZE - 1);
}

inline std::uint32_t Load32(const std::uint8_t* p) {
    std::uint32_t value;
    std::memcpy(&value, p, 4);
    return value;
}

inline std::uint32_t Load32BigEndian(const std::uint8_t* p) {
    const std::uint32_t value = Load32(p);
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap32(value);
    return value;
}

// The bytes p[0..2] of a little- or big-endian Load32.
constexpr std::uint32_t kFirstThreeBytes =
    std::endian::native == std::endian::little ? 0x00FFFFFFu : 0xFFFFFF00u;

// Length of the common run of a and b, starting the comparison at `from` and stopping at `limit`.
inline int MatchLength(const std::uint8_t* a, const std::uint8_t* b, int from, int limit) {
    int l = from;
    if constexpr (std::endian::native == std::endian::little) {
        while (l + 8 <= limit) {
            std::uint64_t x, y;
            std::memcpy(&x, a + l, 8);
            std::memcpy(&y, b + l, 8);
            if (const std::uint64_t diff = x ^ y) return l + std::countr_zero(diff) / 8;
            l += 8;
        }
    }
    while (l < limit && a[l] == b[l]) ++l;
    return l;
}

// Output sizes 2n, 4n, 8n, ... as the growth rule has it, kept within what an int length can address.
bool NextSize(std::size_t& size) {
    if (size >= static_cast<std::size_t>(INT_MAX)) return false;
    size = std::min<std::size_t>(size * 2, INT_MAX);
    return true;
}

}  // namespace

LZF::LZF() : HashTable(HSIZE, 0) {}

std::span<const std::uint8_t> LZF::Prefix(std::span<const std::uint8_t> bytes, int length) const {
    if (length <= 0) return bytes;
    if (static_cast<std::size_t>(length) > bytes.size())
        throw std::out_of_range("LZF: length beyond the array");
    return bytes.first(static_cast<std::size_t>(length));
}

std::vector<std::uint8_t> LZF::CompressBytes(std::span<const std::uint8_t> bytes, int length) {
    const std::span<const std::uint8_t> input = Prefix(bytes, length);
    if (input.size() > static_cast<std::size_t>(INT_MAX / 2)) throw std::out_of_range("LZF: input too large");
    // An empty input is the empty stream (the growth loop would never see a non-zero result for it).
    if (input.empty()) return {};
    std::size_t size = bytes.size() * 2;
    if (outputBuffer.empty()) outputBuffer.resize(size);
    while (true) {
        if (outputBuffer.size() < size) outputBuffer.assign(size, 0);
        const int written = Compress(input.data(), static_cast<int>(input.size()), outputBuffer.data(),
                                     static_cast<int>(std::min<std::size_t>(outputBuffer.size(), INT_MAX)));
        if (written > 0) return {outputBuffer.begin(), outputBuffer.begin() + written};
        if (!NextSize(size)) throw std::out_of_range("LZF: output larger than 2 GB");
    }
}

std::vector<std::uint8_t> LZF::DecompressBytes(std::span<const std::uint8_t> bytes, int length) {
    const std::span<const std::uint8_t> input = Prefix(bytes, length);
    if (input.size() > static_cast<std::size_t>(INT_MAX)) throw std::out_of_range("LZF: input too large");
    if (input.empty()) return {};
    std::size_t size = bytes.size() * 2;
    if (outputBuffer.empty()) outputBuffer.resize(size);
    while (true) {
        if (outputBuffer.size() < size) outputBuffer.assign(size, 0);
        // Corrupt data throws from here, so growing only ever answers a real lack of space.
        const int written = Decompress(input.data(), static_cast<int>(input.size()), outputBuffer.data(),
                                       static_cast<int>(std::min<std::size_t>(outputBuffer.size(), INT_MAX)));
        if (written > 0) return {outputBuffer.begin(), outputBuffer.begin() + written};
        if (!NextSize(size)) throw LZFDataError("LZF: decompressed data larger than 2 GB");
    }
}

std::vector<std::uint8_t> LZF::CompressString(std::string_view text) {
    return CompressBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::string LZF::DecompressString(std::span<const std::uint8_t> bytes, int length) {
    const std::vector<std::uint8_t> plain = DecompressBytes(bytes, length);
    return {plain.begin(), plain.end()};
}

int LZF::Compress(const std::uint8_t* in, int len, std::uint8_t* out, int outLen) {
    if (len <= 0) return 0;
    std::fill(HashTable.begin(), HashTable.end(), 0);
    std::uint32_t* const table = HashTable.data();
    // A one-byte input has no second byte to seed the hash with; it can only become one literal run.
    std::uint32_t h = (static_cast<std::uint32_t>(in[0]) << 8) | (len > 1 ? in[1] : 0u);
    int ip = 0, op = 0;

    // A match can only start where ip + 4 < len; there the four bytes at ip (and at ref, which lies before
    // it) can be read at once, and all conditions of a match fold into one branch. Literal positions are
    // scanned in stretches that end where the current run is full or matches can no longer start, so the
    // scan itself keeps no run length.
    const int lastStart = len - 4;  // matches start at ip < lastStart
    int runStart = 0;               // the pending literal run is in[runStart, ip)
    while (ip < lastStart) {
        const int stop = std::min(lastStart, runStart + MAX_LIT);
        std::uint32_t ref = 0;
        long off = 0;
        bool matched = false;
        for (; ip < stop; ++ip) {
            h = (h << 8) | in[ip + 2];
            const std::uint32_t slot = Slot(h);
            ref = table[slot];
            table[slot] = static_cast<std::uint32_t>(ip);
            off = static_cast<long>(ip) - static_cast<long>(ref) - 1;
            const std::uint32_t differ = (Load32(in + ref) ^ Load32(in + ip)) & kFirstThreeBytes;
            // Non-zero unless: the three bytes agree, off < MAX_OFF (off is never negative) and ref > 0.
            const auto mismatch = static_cast<std::uint64_t>(differ) |
                                  (static_cast<std::uint64_t>(off) >> 13) |
                                  static_cast<std::uint64_t>(ref == 0);
            static_assert(MAX_OFF == 1 << 13);
            if (mismatch == 0) {
                matched = true;
                break;
            }
        }
        if (!matched) {
            if (ip - runStart == MAX_LIT) {
                if (op + MAX_LIT + 1 >= outLen) return 0;
                out[op++] = MAX_LIT - 1;
                std::memcpy(out + op, in + runStart, MAX_LIT);
                op += MAX_LIT;
                runStart = ip;
            }
            continue;
        }
        const int lit = ip - runStart;
        const int maxlen = std::min(len - ip - 2, MAX_REF);
        if (op + lit + 4 >= outLen) return 0;
        int l = MatchLength(in + ref, in + ip, 3, maxlen);
        if (lit > 0) {
            out[op++] = static_cast<std::uint8_t>(lit - 1);
            // A whole run's worth in two fixed moves where the buffer has room (the bytes past the run are
            // overwritten by what follows, or lie beyond the result); a call to memcpy otherwise.
            if (op + MAX_LIT <= outLen && runStart + MAX_LIT <= len) {
                std::memcpy(out + op, in + runStart, 16);
                if (lit > 16) std::memcpy(out + op + 16, in + runStart + 16, 16);
            } else {
                std::memcpy(out + op, in + runStart, static_cast<std::size_t>(lit));
            }
            op += lit;
        }
        l -= 2;
        ++ip;
        if (l < 7) {
            out[op++] = static_cast<std::uint8_t>((off >> 8) + (l << 5));
        } else {
            out[op++] = static_cast<std::uint8_t>((off >> 8) + (7 << 5));
            out[op++] = static_cast<std::uint8_t>(l - 7);
        }
        out[op++] = static_cast<std::uint8_t>(off & 0xFF);
        ip += l - 1;
        // The last two positions of the match go into the table, hashed over the three and then four bytes
        // from ip (all inside the input: a match ends at least two bytes before it does).
        const std::uint32_t word = Load32BigEndian(in + ip);
        table[Slot(word >> 8)] = static_cast<std::uint32_t>(ip);
        table[Slot(word)] = static_cast<std::uint32_t>(ip + 1);
        h = word;
        ip += 2;
        runStart = ip;
    }
    int lit = ip - runStart;
    // The last positions can only be literals (their hash entries would never be looked up again).
    while (ip < len) {
        ++lit;
        ++ip;
        if (lit == MAX_LIT) {
            if (op + MAX_LIT + 1 >= outLen) return 0;
            out[op++] = MAX_LIT - 1;
            std::memcpy(out + op, in + ip - MAX_LIT, MAX_LIT);
            op += MAX_LIT;
            lit = 0;
        }
    }
    if (lit > 0) {
        if (op + lit + 1 >= outLen) return 0;
        out[op++] = static_cast<std::uint8_t>(lit - 1);
        std::memcpy(out + op, in + ip - lit, static_cast<std::size_t>(lit));
        op += lit;
    }
    return op;
}

int LZF::Decompress(const std::uint8_t* in, int inLen, std::uint8_t* out, int outLen) {
    const std::uint8_t* ip = in;
    const std::uint8_t* const inEnd = in + inLen;
    std::uint8_t* op = out;
    std::uint8_t* const outEnd = out + outLen;
    while (ip < inEnd) {
        const unsigned ctrl = *ip++;
        if (ctrl < 32) {
            const std::size_t run = ctrl + 1;
            if (run > static_cast<std::size_t>(inEnd - ip))
                throw LZFDataError("LZF: data ends inside a literal run");
            if (run > static_cast<std::size_t>(outEnd - op)) return 0;
            std::memcpy(op, ip, run);
            op += run;
            ip += run;
            continue;
        }
        std::size_t length = ctrl >> 5;
        if (length == 7) {
            if (ip >= inEnd) throw LZFDataError("LZF: data ends inside a back-reference");
            length += *ip++;
        }
        if (ip >= inEnd) throw LZFDataError("LZF: data ends inside a back-reference");
        const std::size_t distance = ((ctrl & 31u) << 8) + *ip++ + 1;
        length += 2;
        if (distance > static_cast<std::size_t>(op - out)) {
            throw LZFDataError("LZF: back-reference before the start of the data");
        }
        if (length > static_cast<std::size_t>(outEnd - op)) return 0;
        const std::uint8_t* ref = op - distance;
        if (distance >= length) {
            std::memcpy(op, ref, length);
            op += length;
        } else if (distance == 1) {
            std::memset(op, *ref, length);
            op += length;
        } else {
            // The copy overlaps its own output: it repeats the last `distance` bytes.
            for (std::size_t i = 0; i < length; ++i) op[i] = ref[i];
            op += length;
        }
    }
    return static_cast<int>(op - out);
}

}  // namespace OrbKit::Utils
