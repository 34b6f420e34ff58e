// Fuzzes Base64 decoding: any text decodes or is refused; decoded bytes encode to text that decodes to
// the same bytes, and only whole groups of four letters (white space aside) are ever accepted.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "orbkit/services/OrbBase64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto bytes = OrbKit::OrbBase64::Decode(text);
    if (!bytes) return 0;
    std::size_t letters = 0;
    for (char c : text) letters += c != ' ' && c != '\t' && c != '\r' && c != '\n';
    if (letters % 4 != 0 || bytes->size() > letters / 4 * 3) std::abort();
    const std::string encoded = OrbKit::OrbBase64::Encode(*bytes);
    if (encoded.size() != letters || OrbKit::OrbBase64::Decode(encoded) != bytes) std::abort();
    return 0;
}
