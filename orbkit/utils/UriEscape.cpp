/*
 * Percent-escapes text one byte at a time; the two public functions share Escape and differ in the
 * bytes they keep. A character of several UTF-8 bytes becomes several escapes: é gives %C3%A9.
 */
#include "orbkit/utils/UriEscape.h"

namespace OrbKit::Utils {

namespace {
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// The percent sign is not in this set, so EscapeUriString escapes text a second time if it is
// already escaped: "%20" becomes "%2520".
bool IsReserved(unsigned char c) {
    for (char r : std::string_view(":/?#[]@!$&'()*+,;="))
        if (c == static_cast<unsigned char>(r)) return true;
    return false;
}

template <typename Keep>
std::string Escape(std::string_view text, Keep keep) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The byte must be unsigned: a negative char would give an index outside kHex.
    for (unsigned char c : text) {
        if (keep(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}
}  // namespace

std::string EscapeDataString(std::string_view text) {
    return Escape(text, IsUnreserved);
}

std::string EscapeUriString(std::string_view text) {
    return Escape(text, [](unsigned char c) { return IsUnreserved(c) || IsReserved(c); });
}

}  // namespace OrbKit::Utils
