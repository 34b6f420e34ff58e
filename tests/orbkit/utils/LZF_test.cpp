/*
 * Checks LZF compression and decompression at the level of single bytes. The compressor's output
 * must equal that of PlainCompress, a slow and simple reference written here, and the decompressor
 * is tested with round trips, hand-written streams and damaged ones. Streams are also exchanged
 * with liblzf in both directions. SampleInputs feeds several of these tests and uses a fixed seed,
 * so a failure can be repeated.
 */
#include "orbkit/utils/LZF.h"

#include <gtest/gtest.h>
#include <lzf.h>

#include <random>
#include <string>
#include <vector>

namespace OrbKit::Utils {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Deterministic inputs of the kinds the framework stores: repetitive text, random bytes, runs, and short
// structured records.
std::vector<Bytes> SampleInputs() {
    std::vector<Bytes> inputs;
    // The standard fixes the numbers this generator yields for a given seed. They are reduced with
    // % and not with a library distribution, whose results may differ between implementations.
    std::mt19937 random(7);
    std::string text;
    const char* words[] = {"level", "coin", "skin", "win", "lose", "retry", "gift", "\xC3\xA9t\xC3\xA9 "};
    while (text.size() < 20000) {
        text += words[random() % 8];
        text += random() % 5 == 0 ? "\n" : " ";
    }
    inputs.emplace_back(text.begin(), text.end());
    Bytes noise(5000);
    for (auto& b : noise) b = static_cast<std::uint8_t>(random());
    inputs.push_back(noise);
    inputs.push_back(Bytes(70000, 0));
    Bytes records;
    // Six-byte records: a four-byte counter with its low byte first, a remainder and a constant.
    // Neighbours are nearly equal, which gives many short matches broken by changing bytes.
    for (int i = 0; i < 3000; ++i) {
        for (int k = 0; k < 4; ++k) records.push_back(static_cast<std::uint8_t>(i >> (8 * k)));
        records.push_back(static_cast<std::uint8_t>(i % 7));
        records.push_back(0xAB);
    }
    inputs.push_back(records);
    // The sizes lie around the limits of the format: 32 is the longest literal run, and 270 is
    // more than the 264 bytes one match can cover.
    for (std::size_t n : {1u, 2u, 3u, 4u, 5u, 31u, 32u, 33u, 64u, 65u, 270u}) {
        Bytes small(n);
        for (std::size_t i = 0; i < n; ++i) small[i] = static_cast<std::uint8_t>(i % 3);
        inputs.push_back(small);
    }
    return inputs;
}

// The compressor as the format's description walks it, one byte and one comparison at a time, with a
// 64-bit hash table. LZF::Compress is tuned for speed and must give exactly these bytes.
Bytes PlainCompress(const Bytes& in) {
    // Signed, because len - 2 is negative for a one-byte input and must then compare as less than
    // ip. The input must not be empty, since in[0] is read below.
    const long len = static_cast<long>(in.size());
    // Zero means an unused slot as well as position 0, so the match test demands ref > 0 and no
    // match ever starts at the first byte.
    std::vector<long> table(LZF::HSIZE, 0);
    Bytes out;
    std::uint32_t h = (static_cast<std::uint32_t>(in[0]) << 8) | (len > 1 ? in[1] : 0u);
    long ip = 0, lit = 0;
    // Writes the pending literals as their count minus one, followed by the bytes. It takes them
    // from just before ip, so it has to run before ip moves past the start of a match.
    auto flush = [&] {
        if (lit == 0) return;
        out.push_back(static_cast<std::uint8_t>(lit - 1));
        out.insert(out.end(), in.begin() + (ip - lit), in.begin() + ip);
        lit = 0;
    };
    // The shift relies on unsigned wraparound: for v = 3, 10 - 15 wraps and leaves 27 after % 32.
    // The mask gives slots 0 to 16383, so the table needs at least that many entries.
    auto slot = [](std::uint32_t v) { return ((v ^ (v << 5)) >> ((10 - 5 * v) % 32)) & 0x3FFF; };
    while (true) {
        if (ip < len - 2) {
            h = (h << 8) | in[static_cast<std::size_t>(ip + 2)];
            const std::uint32_t s = slot(h);
            const long ref = table[s];
            table[s] = ip;
            // One less than the distance, so the byte directly before gives 0. The limit of 8192
            // makes it fit in 13 bits: five in the control byte and eight in the last byte of the
            // reference.
            const long off = ip - ref - 1;
            if (off < 8192 && ip + 4 < len && ref > 0 && in[ref] == in[ip] && in[ref + 1] == in[ip + 1] &&
                in[ref + 2] == in[ip + 2]) {
                // Two bytes are left after the longest match because the hash update below reads
                // them. The cap of 264 is 2 + 7 + 255, the most the length fields can express.
                const long maxlen = std::min(len - ip - 2, 264L);
                long l = 2;
                do ++l;
                while (l < maxlen && in[ref + l] == in[ip + l]);
                flush();
                // Lengths are stored minus two, so the shortest match, 3, becomes 1. Zero in the
                // top three bits is left to mark a literal run.
                l -= 2;
                ++ip;
                if (l < 7) {
                    out.push_back(static_cast<std::uint8_t>((off >> 8) + (l << 5)));
                } else {
                    out.push_back(static_cast<std::uint8_t>((off >> 8) + (7 << 5)));
                    out.push_back(static_cast<std::uint8_t>(l - 7));
                }
                out.push_back(static_cast<std::uint8_t>(off & 0xFF));
                // ip now stands on the second-last byte of the match. The loop enters the last two
                // matched positions in the table and ends just after the match; the positions
                // before them, apart from the first, are not entered.
                ip += l - 1;
                h = (static_cast<std::uint32_t>(in[ip]) << 8) | in[ip + 1];
                for (int i = 0; i < 2; ++i) {
                    h = (h << 8) | in[ip + 2];
                    table[slot(h)] = ip;
                    ++ip;
                }
                continue;
            }
        } else if (ip == len) {
            break;
        }
        ++lit;
        ++ip;
        // A run of 32 is written as 31, the largest number that leaves the top three bits clear.
        if (lit == 32) flush();
    }
    flush();
    return out;
}

TEST(LZF, CompressGivesExactlyTheFormatsBytes) {
    LZF lzf;
    std::vector<Bytes> inputs = SampleInputs();
    // Long inputs with repeats at every distance, to cross the 8 KB window and 64 KB of positions.
    std::mt19937 random(11);
    for (std::size_t size : {70'000u, 200'000u}) {
        Bytes data;
        while (data.size() < size) {
            if (random() % 3 == 0 && data.size() > 300) {
                // Distances can reach 9000, beyond the window of 8192, so some repeats are too far
                // away to be referred to.
                const std::size_t distance =
                    1 + random() % std::min<std::size_t>(data.size() - 1, random() % 2 ? 9000 : 300);
                const std::size_t length = 3 + random() % 300;
                // Copied byte by byte, so a distance shorter than the length repeats bytes that
                // were only just added.
                for (std::size_t i = 0; i < length; ++i) data.push_back(data[data.size() - distance]);
            } else {
                for (int i = 0; i < 20; ++i)
                    data.push_back(static_cast<std::uint8_t>(random() % (random() % 2 ? 4 : 256)));
            }
        }
        inputs.push_back(data);
    }
    for (const Bytes& input : inputs)
        EXPECT_EQ(lzf.CompressBytes(input), PlainCompress(input)) << input.size();
}

TEST(LZF, HundredEqualBytesGiveTheNineByteStream) {
    LZF lzf;
    const Bytes input(100, 'b');
    const Bytes packed = lzf.CompressBytes(input);
    // Position 0 cannot be referred to, so two literals come first. The match then covers 96
    // bytes: 224 is 7 << 5, 87 is 96 - 2 - 7, and 0 is the distance minus one. The two bytes held
    // back at the end form the last run.
    EXPECT_EQ(packed, (Bytes{1, 'b', 'b', 224, 87, 0, 1, 'b', 'b'}));
    EXPECT_EQ(lzf.DecompressBytes(packed), input);
}

TEST(LZF, TextWithoutRepeatsIsLiteralRunsOfAtMost32) {
    LZF lzf;
    Bytes input(100);
    for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<std::uint8_t>(i);
    const Bytes packed = lzf.CompressBytes(input);
    // 32 + 32 + 32 + 4 bytes, each run after its length - 1
    ASSERT_EQ(packed.size(), 104u);
    std::size_t at = 0, plain = 0;
    for (std::size_t run : {32u, 32u, 32u, 4u}) {
        EXPECT_EQ(packed[at], run - 1);
        EXPECT_TRUE(std::equal(packed.begin() + static_cast<long>(at) + 1,
                               packed.begin() + static_cast<long>(at + 1 + run),
                               input.begin() + static_cast<long>(plain)));
        at += run + 1;
        plain += run;
    }
}

TEST(LZF, RoundTripsAndLengthArgument) {
    LZF lzf;
    for (const Bytes& input : SampleInputs()) {
        const Bytes packed = lzf.CompressBytes(input);
        EXPECT_EQ(lzf.DecompressBytes(packed), input) << input.size();
    }
    const Bytes input = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(lzf.DecompressBytes(lzf.CompressBytes(input, 3)), (Bytes{1, 2, 3}));
    // A negative length stands for the whole input, while one beyond its end throws.
    EXPECT_EQ(lzf.DecompressBytes(lzf.CompressBytes(input, -5)), input);
    EXPECT_THROW(lzf.CompressBytes(input, 9), std::out_of_range);
    EXPECT_EQ(lzf.DecompressString(lzf.CompressString("h\xC3\xA9llo h\xC3\xA9llo h\xC3\xA9llo")),
              "h\xC3\xA9llo h\xC3\xA9llo h\xC3\xA9llo");
}

TEST(LZF, EmptyAndOneByteInputsAreValidStreams) {
    LZF lzf;
    EXPECT_TRUE(lzf.CompressBytes(Bytes{}).empty());
    EXPECT_TRUE(lzf.DecompressBytes(Bytes{}).empty());
    EXPECT_EQ(lzf.CompressBytes(Bytes{42}), (Bytes{0, 42}));
    EXPECT_EQ(lzf.DecompressBytes(Bytes{0, 42}), (Bytes{42}));
}

TEST(LZF, LargeBufferFromEarlierCallStillGivesExactSize) {
    LZF lzf;
    const Bytes big(100000, 'x');
    // The same object is used for both calls, so the three-byte result must not carry over
    // anything of the 100000 bytes before it.
    lzf.DecompressBytes(lzf.CompressBytes(big));
    const Bytes small = {'a', 'b', 'c'};
    EXPECT_EQ(lzf.DecompressBytes(lzf.CompressBytes(small)), small);
}

TEST(LZF, CorruptStreamsFailInsteadOfGrowingForever) {
    LZF lzf;
    const std::vector<Bytes> corrupt = {
        {5, 'a', 'b'},         // literal run longer than the data
        {0, 'a', 0x20},        // back-reference without its distance byte
        {0, 'a', 0xE0},        // long back-reference without its length byte
        {0, 'a', 0x20, 0x05},  // back-reference six bytes before the start
        {0x20, 0x00},          // back-reference with no output yet
    };
    for (std::size_t i = 0; i < corrupt.size(); ++i) {
        // In the fourth case 0x20 asks for three bytes and 0x05 means a distance of six, but only
        // one byte has been output by then.
        EXPECT_THROW(lzf.DecompressBytes(corrupt[i]), LZFDataError) << "case " << i;
    }
}

TEST(LZF, StreamsAreInterchangeableWithLiblzf) {
    LZF lzf;
    for (const Bytes& input : SampleInputs()) {
        const Bytes ours = lzf.CompressBytes(input);
        // The spare bytes let a result that is too long show up as a wrong count, not as a full
        // buffer.
        Bytes decoded(input.size() + 16);
        const unsigned n = lzf_decompress(ours.data(), static_cast<unsigned>(ours.size()), decoded.data(),
                                          static_cast<unsigned>(decoded.size()));
        ASSERT_EQ(n, input.size());
        decoded.resize(n);
        EXPECT_EQ(decoded, input);

        // Input without repeats grows, by one byte for each run of up to 32, and lzf_compress
        // returns 0 when its result does not fit, so the buffer is larger than the input.
        Bytes theirs(input.size() * 2 + 16);
        const unsigned m = lzf_compress(input.data(), static_cast<unsigned>(input.size()), theirs.data(),
                                        static_cast<unsigned>(theirs.size()));
        ASSERT_GT(m, 0u);
        theirs.resize(m);
        EXPECT_EQ(lzf.DecompressBytes(theirs), input);
    }
}

}  // namespace
}  // namespace OrbKit::Utils
