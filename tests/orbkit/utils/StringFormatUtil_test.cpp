/*
 * Checks grouped decimals, clock-style durations and integer parsing with a fallback, each by
 * comparing fixed inputs with exact results.
 */
#include "orbkit/utils/StringFormatUtil.h"

#include <gtest/gtest.h>

#include "orbkit/utils/StringUtil.h"

namespace OrbKit::Utils {
namespace {

TEST(StringFormatUtil, DecimalGroups) {
    EXPECT_EQ(StringFormatUtil::GetFormatDecimalString(1234567), "1,234,567");
    EXPECT_EQ(StringFormatUtil::GetFormatDecimalString(999), "999");
    EXPECT_EQ(StringFormatUtil::GetFormatDecimalString(1000), "1,000");
    EXPECT_EQ(StringFormatUtil::GetFormatDecimalString(-1234), "-1,234");
    EXPECT_EQ(StringFormatUtil::GetFormatDecimalString(0), "0");
    // The smallest 64-bit value has no positive counterpart, so its digits cannot be obtained by
    // simply negating it.
    EXPECT_EQ(StringFormatUtil::GetFormatDecimalString(INT64_MIN), "-9,223,372,036,854,775,808");
}

// The leading part is not padded, the later ones are: 100000 seconds is 27 hours, 46 minutes and
// 40 seconds. Negative input gives a dash.
TEST(StringFormatUtil, TimeStrings) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {-1, "-"},         {0, "0:00"},       {7, "0:07"},         {3599, "59:59"},
        {3600, "1:00:00"}, {3661, "1:01:01"}, {100000, "27:46:40"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(StringFormatUtil::GetFormatTimeString(seconds), text);
}

TEST(StringUtil, TryParseString) {
    EXPECT_EQ(StringUtil::TryParseString("12a", 7), 7);
    EXPECT_EQ(StringUtil::TryParseString(" 42 ", 7), 42);
    EXPECT_EQ(StringUtil::TryParseString("-3", 7), -3);
    EXPECT_EQ(StringUtil::TryParseString("+3", 7), 3);
    EXPECT_EQ(StringUtil::TryParseString("", 7), 7);
    // One past the int maximum yields the fallback, not a wrapped or clamped number.
    EXPECT_EQ(StringUtil::TryParseString("2147483648", 7), 7);
    EXPECT_EQ(StringUtil::TryParseString("-2147483648", 7), -2147483648);
    EXPECT_EQ(StringUtil::TryParseString("1.5", 7), 7);
}

}  // namespace
}  // namespace OrbKit::Utils
