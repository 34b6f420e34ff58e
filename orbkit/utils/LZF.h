#pragma once
// LZF: compression in the published LZF block format (liblzf's: literal runs and back-references, no
// header). The output buffer grows as needed, so callers need not know the result size; the instance keeps
// that buffer between calls, so reuse one instance per caller (it is not shared between threads).
//
//   OrbKit::Utils::LZF lzf;
//   std::vector<std::uint8_t> packed = lzf.CompressString("hello hello hello hello");
//   std::string text = lzf.DecompressString(packed);
//
// Errors: DecompressBytes/DecompressString throw LZFDataError for data that is not an LZF stream (it ends
// inside an item, or a back-reference points before the start of the output). A `length` beyond the array
// is a caller error (std::out_of_range).
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace OrbKit::Utils {

class LZFDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LZF {
public:
    static constexpr int HLOG = 14;
    static constexpr int HSIZE = 1 << HLOG;
    static constexpr int MAX_LIT = 1 << 5;
    static constexpr int MAX_OFF = 1 << 13;
    static constexpr int MAX_REF = (1 << 8) + (1 << 3);

    LZF();

    // A length of 0 or less means the whole array.
    std::vector<std::uint8_t> CompressBytes(std::span<const std::uint8_t> bytes, int length = 0);
    std::vector<std::uint8_t> DecompressBytes(std::span<const std::uint8_t> bytes, int length = 0);
    std::vector<std::uint8_t> CompressString(std::string_view text);
    std::string DecompressString(std::span<const std::uint8_t> bytes, int length = 0);

    // One pass into a fixed output: the number of bytes written, 0 when the output is too small.
    int Compress(const std::uint8_t* input, int inputLength, std::uint8_t* output, int outputLength);
    // As Compress; throws LZFDataError for data that is not an LZF stream.
    int Decompress(const std::uint8_t* input, int inputLength, std::uint8_t* output, int outputLength);

private:
    std::span<const std::uint8_t> Prefix(std::span<const std::uint8_t> bytes, int length) const;

    // Input positions by hash slot. 32 bits suffice: inputs are limited to int lengths.
    std::vector<std::uint32_t> HashTable;
    std::vector<std::uint8_t> outputBuffer;
};

}  // namespace OrbKit::Utils
