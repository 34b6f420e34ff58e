/*
 * Holds the replaceable random source behind the shuffles and the case-blind comparison behind the
 * name lookups.
 */
#include "orbkit/utils/DataUtil.h"

#include <random>

namespace OrbKit::Utils {

namespace {

DataUtil::RandomRange& Range() {
    static DataUtil::RandomRange range = [](int minInclusive, int maxExclusive) {
        static std::mt19937 generator(0x5EED);
        // The distribution takes a closed range and needs min <= max, hence this check and the - 1
        // below.
        if (minInclusive >= maxExclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(generator);
    };
    return range;
}

// Folds ASCII letters only; other bytes, including those of UTF-8 sequences, must match exactly.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

void DataUtil::SetRandomRange(RandomRange range) {
    // An empty function is ignored and the current source stays, since calling it would throw.
    if (range) Range() = std::move(range);
}

int DataUtil::RandomRangeValue(int minInclusive, int maxExclusive) {
    return Range()(minInclusive, maxExclusive);
}

bool DataUtil::EqualsLowerCased(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

}  // namespace OrbKit::Utils
