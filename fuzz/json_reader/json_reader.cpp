// Fuzzes the forgiving JSON reader: any text either reads or fails with OrbJSONParseError; what reads can
// always be written; a deep copy writes the same text; and once written, the writer's strict output reads
// back to the same text (unless it holds a number in exponent form, which the reader does not take without
// a '.'). The first writing may merge keys: bytes that are not UTF-8 are all written as U+FFFD.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "orbkit/utils/OrbJSON.h"

using OrbKit::Utils::OrbJSON;
using OrbKit::Utils::OrbJSONObjectPtr;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    OrbJSONObjectPtr value;
    try {
        value = OrbJSON::Deserialize(text);
    } catch (const OrbKit::Utils::OrbJSONParseError&) {
        return 0;
    }
    const std::string written = OrbJSON::Serialize(value);
    if (value && OrbJSON::Serialize(value->Clone()) != written) std::abort();
    const auto again = OrbJSON::TryDeserialize(written);
    if (!again) return 0;
    const std::string rewritten = OrbJSON::Serialize(*again);
    const auto third = OrbJSON::TryDeserialize(rewritten);
    if (!third || OrbJSON::Serialize(*third) != rewritten) std::abort();
    return 0;
}
