// Feeds arbitrary bytes to the [MS-NRBF] reader. Whatever it accepts must write back, and what it writes
// must read back and write the same bytes again (reading is lossless for everything the writer emits).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine;
    NrbfReadLimits limits;
    limits.maxNullRunElements = size * 16 + 65536;
    NrbfReadResult first = NrbfReader::Read(std::span<const uint8_t>(data, size), limits);
    if (!first.document) {
        if (first.error.empty()) std::abort();
        return 0;
    }
    std::vector<uint8_t> written;
    try {
        written = NrbfWriter::Write(*first.document);
    } catch (const NrbfModelError&) {
        // The reader keeps what a stream says even where members and values disagree (a member declared
        // as a string that refers to an array); the writer refuses to produce such a stream.
        return 0;
    }
    NrbfReadResult second = NrbfReader::Read(written, limits);
    if (!second.document) std::abort();
    if (NrbfWriter::Write(*second.document) != written) std::abort();
    return 0;
}
