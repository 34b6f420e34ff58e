/*
 * Parses text through NumberFormat::ParseInteger and gives the caller's default when that fails.
 */
#include "orbkit/utils/StringUtil.h"

#include <limits>

#include "orbkit/utils/NumberFormat.h"

namespace OrbKit::Utils {

int StringUtil::TryParseString(std::string_view value, int def) {
    const auto parsed = NumberFormat::ParseInteger(value);
    // The range is checked before the cast below, which would otherwise change a value too large
    // for int.
    if (!parsed.ok() || parsed.value < std::numeric_limits<int>::min() ||
        parsed.value > std::numeric_limits<int>::max()) {
        return def;
    }
    return static_cast<int>(parsed.value);
}

}  // namespace OrbKit::Utils
