/*
 * Builds display text from integers: digits grouped by commas, or a count of seconds as a clock
 * reading.
 */
#include "orbkit/utils/StringFormatUtil.h"

#include <cstdio>

namespace OrbKit::Utils {

std::string StringFormatUtil::GetFormatDecimalString(std::int64_t value) {
    const bool negative = value < 0;
    // Negating as unsigned gives the magnitude of even the smallest 64-bit value, whose positive
    // counterpart does not fit in int64_t.
    const std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string text = negative ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in when the digits left, this one included, are a multiple of three: for
        // 1234567 at i = 1 and i = 4.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

std::string StringFormatUtil::GetFormatTimeString(std::int64_t totalSeconds) {
    if (totalSeconds < 0) return "-";
    char buffer[48];
    const auto hours = static_cast<long long>(totalSeconds / 3600);
    // For 100000 seconds: 1666 whole minutes, of which 46 remain after the 27 full hours.
    const auto minutes = static_cast<long long>(totalSeconds / 60 % 60);
    const auto seconds = static_cast<long long>(totalSeconds % 60);
    if (totalSeconds < 3600)
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld", minutes, seconds);
    else
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", hours, minutes, seconds);
    return buffer;
}

}  // namespace OrbKit::Utils
