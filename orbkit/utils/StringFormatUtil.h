#pragma once
// StringFormatUtil: numbers and durations as the game shows them.
//
//   StringFormatUtil::GetFormatDecimalString(1234567);   // "1,234,567"
//   StringFormatUtil::GetFormatTimeString(7);            // "0:07"
//   StringFormatUtil::GetFormatTimeString(100000);       // "27:46:40"
#include <cstdint>
#include <string>

namespace OrbKit::Utils {

class StringFormatUtil {
public:
    // The integer with ',' between groups of three digits.
    static std::string GetFormatDecimalString(std::int64_t value);
    // "-" for a negative value; "m:ss" below an hour; "h:mm:ss" from an hour on.
    static std::string GetFormatTimeString(std::int64_t totalSeconds);
};

}  // namespace OrbKit::Utils
