// The action namespace's math helpers and random generators.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "orbkit/actions/OrbActionErrors.h"
#include "orbkit/actions/OrbFastRandom.h"
#include "orbkit/actions/OrbMathHelper.h"
#include "orbkit/actions/OrbRandom.h"

namespace {

using namespace OrbKit::Actions;

// Pins exact results of the static math helpers and of two generators: OrbRandom, whose static
// state is shared by its callers, and OrbFastRandom, whose state lives in the instance, so two
// objects can be compared draw by draw. Integer Lerp truncates the interpolated value, so 10 *
// 0.55 = 5.5 gives 5, while float Lerp extrapolates past a factor of 1. The exact-value tests seed
// their generator first, because a draw depends on the seed and on the calls made since.
TEST(OrbMathHelperTest, LerpClampAndConversions) {
    EXPECT_EQ(OrbMathHelper::Lerp(0, 10, 0.55f), 5);
    EXPECT_EQ(OrbMathHelper::Lerp(0, -10, 0.55f), -5);  // truncated towards zero
    EXPECT_EQ(OrbMathHelper::Lerp(0.0f, 10.0f, 1.5f), 15.0f);
    EXPECT_EQ(OrbMathHelper::Clamp(5, 10, 0), 10);  // min wins when min > max
    EXPECT_EQ(OrbMathHelper::Clamp(5.0f, 10.0f, 0.0f), 10.0f);
    EXPECT_EQ(OrbMathHelper::Clamp(-1, 0, 3), 0);
    EXPECT_FLOAT_EQ(OrbMathHelper::ToDegrees(OrbMathHelper::Pi), 180.0f);
    EXPECT_FLOAT_EQ(OrbMathHelper::ToRadians(90.0f), OrbMathHelper::Pi_2);
}

// The counter is static, so it is compared with a baseline and not with zero. The zero-angle calls
// must come first, while the cache still holds its initial angle; after that 0.5 costs one
// computation and its repeat none.
TEST(OrbMathHelperTest, SineAndCosineAreComputedOncePerNewAngle) {
    const int before = OrbMathHelper::ComputedCount();
    EXPECT_EQ(OrbMathHelper::Sin(0.0f), 0.0f);  // the initial cache
    EXPECT_EQ(OrbMathHelper::Cos(0.0f), 1.0f);
    EXPECT_EQ(OrbMathHelper::ComputedCount(), before);
    const float s = OrbMathHelper::Sin(0.5f);
    EXPECT_EQ(OrbMathHelper::Sin(0.5f), s);
    EXPECT_EQ(OrbMathHelper::ComputedCount(), before + 1);
    EXPECT_EQ(s, static_cast<float>(std::sin(0.5)));
}

TEST(OrbRandomTest, RangesAndEnds) {
    OrbRandom::Randomize(1234);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        // GetRandomInt includes its upper bound, so both 1 and 2 must turn up within the 200
        // rounds; Next, given the same bounds below, excludes it and can only return 1.
        const int v = OrbRandom::GetRandomInt(1, 2);
        ASSERT_TRUE(v == 1 || v == 2);
        seen.insert(v);
        EXPECT_EQ(OrbRandom::Next(1, 2), 1);
        const float f = OrbRandom::Float_0_1();
        ASSERT_TRUE(f >= 0.0f && f <= 1.0f);
        const float g = OrbRandom::Float_Minus1_1();
        ASSERT_TRUE(g >= -1.0f && g < 1.0f);
        const float h = OrbRandom::GetRandomFloat(2.0f, 3.0f);
        ASSERT_TRUE(h >= 2.0f && h <= 3.0f);
        const int n = OrbRandom::Next(5);
        ASSERT_TRUE(n >= 0 && n < 5);
    }
    EXPECT_EQ(seen.size(), 2u);
    OrbRandom::Randomize(99);
    const int a = OrbRandom::Next();
    OrbRandom::Randomize(99);
    EXPECT_EQ(OrbRandom::Next(), a);
}

TEST(OrbFastRandomTest, KnownSequenceOfTheXorshiftState) {
    // Marsaglia's xorshift128 from x = seed and the fixed y, z, w (worked out independently).
    OrbFastRandom r(1);
    EXPECT_EQ(r.NextUInt(), 273329069u);
    EXPECT_EQ(r.NextUInt(), 2660063188u);
    EXPECT_EQ(r.NextUInt(), 3082854365u);
    OrbFastRandom n(12345);
    EXPECT_EQ(n.Next(), 298506853);
    EXPECT_EQ(n.NextInt(), 520955436);
    // Bounded draws scale the value that Next() gives for the same seed and take no remainder:
    // 298506853 / 2^31 = 0.139 gives 13, and 520955436 / 2^31 = 0.2426 gives 24.
    OrbFastRandom bounded(12345);
    EXPECT_EQ(bounded.Next(100), 13);
    EXPECT_EQ(bounded.Next(100), 24);
    // Ten bytes are two whole 32-bit words plus two bytes, so the tail that fills less than a word
    // is covered too.
    OrbFastRandom bytes(9);
    uint8_t buffer[10];
    bytes.NextBytes(buffer);
    const uint8_t expected[10] = {229, 235, 74, 16, 156, 23, 141, 158, 149, 223};
    EXPECT_TRUE(std::equal(buffer, buffer + 10, expected));
}

TEST(OrbFastRandomTest, BoolsUseOneWordFromTheTopBitAndReinitialiseKeepsTheBuffer) {
    OrbFastRandom r(7);
    const bool expected[8] = {true, true, true, false, true, true, true, true};
    for (bool e : expected) EXPECT_EQ(r.NextBool(), e);
    // Eight draws moved the mask from bit 31 to bit 24. Reseeding restarts the number sequence but
    // leaves the mask where it was.
    r.Reinitialise(7);
    EXPECT_EQ(r.bitMask, 0x80000000u >> 7);  // a half-used buffer carries over
    EXPECT_EQ(r.NextUInt(), OrbFastRandom(7).NextUInt());
}

TEST(OrbFastRandomTest, SameSeedSameDrawsAndBadBoundsAreErrors) {
    OrbFastRandom a(42), b(42);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(a.Next(-5, 5), b.Next(-5, 5));
        EXPECT_EQ(a.NextDouble(), b.NextDouble());
        // The width of this range, 2^32 - 1, does not fit in an int. Both generators must also
        // consume equally many draws here, or the later rounds would drift apart.
        const int wide = a.Next(INT32_MIN, INT32_MAX);
        EXPECT_EQ(wide, b.Next(INT32_MIN, INT32_MAX));
    }
    // A try block is used because the message and parameter name are checked as well; FAIL()
    // catches the case where nothing is thrown.
    try {
        a.Next(-1);
        FAIL();
    } catch (const OrbArgumentError& e) {
        EXPECT_STREQ(e.what(), "upperBound must be >=0");
        EXPECT_EQ(e.paramName(), "upperBound");
    }
    EXPECT_THROW(a.Next(3, 2), OrbArgumentError);
}

}  // namespace
