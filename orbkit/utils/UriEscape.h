#pragma once
// Percent-escaping of text for links, on its UTF-8 bytes.
//
//   EscapeDataString("a b&c")            -> "a%20b%26c"      (everything but letters, digits and -._~)
//   EscapeUriString("file:///my docs/x") -> "file:///my%20docs/x"   (keeps the characters links are made of)
#include <string>
#include <string_view>

namespace OrbKit::Utils {

std::string EscapeDataString(std::string_view text);
std::string EscapeUriString(std::string_view text);

}  // namespace OrbKit::Utils
