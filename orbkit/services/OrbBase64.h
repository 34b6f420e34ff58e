#pragma once
// OrbBase64: Base64 (RFC 4648, standard alphabet, '=' padding, no line breaks) as the framework's
// services exchange it. Decoding follows the platform's rules: white space (space, tab, CR, LF) anywhere
// is ignored; the rest must be whole groups of four characters, padded only at the end.
//
//   std::string text = OrbKit::OrbBase64::Encode(bytes);
//   std::optional<std::vector<std::uint8_t>> back = OrbKit::OrbBase64::Decode(text);   // empty if invalid
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace OrbKit {

class OrbBase64 {
public:
    static std::string Encode(std::span<const std::uint8_t> bytes);
    // The bytes, or none when the text is not valid Base64.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace OrbKit
