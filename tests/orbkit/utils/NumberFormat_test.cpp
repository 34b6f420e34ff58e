/*
 * Checks number formatting and parsing at the points where rounding, exponent form and overflow
 * change the result. The formatting tests push chosen edge values and a large pseudo-random set
 * through General and compare each string with what the C library prints for the same digit count.
 * The parsing test feeds fixed strings and looks at the value or at the status.
 */
#include "orbkit/utils/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

namespace OrbKit::Utils {
namespace {

// C's "%.15G" is the same general format (15 significant digits, exponent below -4 or from 15 on, at least
// two exponent digits, trailing zeros dropped), exactly rounded by the C library.
std::string Printf(double value, int digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
    return buffer;
}

TEST(NumberFormat, GeneralFormatMatchesExactRoundingOnManyDoubles) {
    std::mt19937_64 random(99);
    std::vector<double> values = {1234567890123455.0,   0.5,    999999999999999.5,
                                  9.999999999999995e22, 1e-5,   0.000099999999999999995,
                                  123456789012345.67,   5e-324, 2.2250738585072014e-308};
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t bits = random();
        double value;
        // Raw bits reach very large and very small exponents; infinities and NaN also turn up and
        // are dropped.
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value)) values.push_back(value);
        values.push_back(std::uniform_real_distribution<double>(-1e6, 1e6)(random));
        // Whole numbers up to 1e17 fall on both sides of 1e15, where plain digits give way to an
        // exponent.
        values.push_back(std::round(std::uniform_real_distribution<double>(0, 1e17)(random)));
    }
    for (double value : values) {
        // C prints negative zero as "-0", so zeros stay out of the comparison.
        if (value == 0) continue;
        ASSERT_EQ(NumberFormat::General(value, NumberFormat::kDoubleDigits), Printf(value, 15)) << value;
    }
}

TEST(NumberFormat, FloatsUseSevenDigits) {
    std::mt19937 random(5);
    for (int i = 0; i < 100000; ++i) {
        const float value = std::uniform_real_distribution<float>(-1e10f, 1e10f)(random) /
                            std::pow(10.0f, static_cast<float>(random() % 20));
        if (value == 0) continue;
        ASSERT_EQ(NumberFormat::General(value, NumberFormat::kFloatDigits),
                  Printf(static_cast<float>(value), 7))
            << value;
    }
}

TEST(NumberFormat, IntegerAndFloatingText) {
    EXPECT_EQ(NumberFormat::ParseInteger(" -42\t").value, -42);
    // 2^63 is one above the largest 64-bit integer, while its negative is exactly the smallest.
    EXPECT_EQ(NumberFormat::ParseInteger("9223372036854775808").status, NumberFormat::Status::Overflow);
    EXPECT_EQ(NumberFormat::ParseInteger("-9223372036854775808").value, INT64_MIN);
    EXPECT_EQ(NumberFormat::ParseInteger("4 2").status, NumberFormat::Status::Format);
    EXPECT_EQ(NumberFormat::ParseFloat("1,234,567.25").value, 1234567.25);
    EXPECT_EQ(NumberFormat::ParseFloat("+.5e1").value, 5.0);
    EXPECT_EQ(NumberFormat::ParseFloat("1e400").status, NumberFormat::Status::Overflow);
    // Too small a magnitude reads as zero, whereas too large a one is an overflow.
    EXPECT_EQ(NumberFormat::ParseFloat("1e-400").value, 0.0);
    EXPECT_TRUE(std::isinf(NumberFormat::ParseFloat("-Infinity").value));
    EXPECT_EQ(NumberFormat::ParseFloat(",5").status, NumberFormat::Status::Format);
    EXPECT_EQ(NumberFormat::ParseFloat("").status, NumberFormat::Status::Format);
}

}  // namespace
}  // namespace OrbKit::Utils
