// Fuzzes LZF decompression against liblzf: every input is either a stream both accept with the same output,
// or one both refuse; ours refuses with LZFDataError and never grows its buffer without end. Whatever
// decompresses also survives a compress/decompress round trip.
#include <lzf.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "orbkit/utils/LZF.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 4096) return 0;
    static OrbKit::Utils::LZF lzf;
    std::vector<std::uint8_t> ours;
    bool valid = true;
    try {
        ours = lzf.DecompressBytes({data, size});
    } catch (const OrbKit::Utils::LZFDataError&) {
        valid = false;
    }
    // A back-reference item is at least two bytes and yields at most 264.
    std::vector<std::uint8_t> theirs(size * 132 + 64);
    const unsigned n = lzf_decompress(data, static_cast<unsigned>(size), theirs.data(),
                                      static_cast<unsigned>(theirs.size()));
    if (!valid) {
        if (n != 0) std::abort();
        return 0;
    }
    if (n != ours.size() || !std::equal(ours.begin(), ours.end(), theirs.begin())) std::abort();
    if (lzf.DecompressBytes(lzf.CompressBytes(ours)) != ours) std::abort();
    return 0;
}
