#pragma once
// StringUtil: lenient parsing of user and table text.
//
//   int count = StringUtil::TryParseString(" 42 ", 7);   // 42
//   int other = StringUtil::TryParseString("12a", 7);    // 7
#include <string_view>

namespace OrbKit::Utils {

class StringUtil {
public:
    // A 32-bit integer (optional sign, surrounding white space allowed), or def when the text is not one.
    static int TryParseString(std::string_view value, int def);
};

}  // namespace OrbKit::Utils
