#pragma once
// Small helpers the developer tools share for their command lines.
#include <string>

namespace tools {

// A whole number of at most nine digits (no sign, nothing else); false leaves `out` alone.
inline bool ParseCount(const std::string& text, int& out) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = std::stoi(text);
    return true;
}

}  // namespace tools
