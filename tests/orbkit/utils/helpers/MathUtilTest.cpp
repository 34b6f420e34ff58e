/*
 * Checks the number, vector, direction and colour helpers against results worked out by hand. The
 * MathUtil cases run on the engine fixture because they read its log or draw from the random
 * source, which is seeded first so that a run repeats. The direction and colour helpers are pure
 * conversions and run as plain tests without an engine.
 */
#include <gtest/gtest.h>

#include "orbkit/actions/OrbRandom.h"
#include "orbkit/utils/ColorUtil.h"
#include "orbkit/utils/DirectionUtil.h"
#include "orbkit/utils/MathUtil.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace OrbKit::Utils;
using engine::Vector2;
using engine::Vector3;

class MathUtilTest : public test::EngineFixture {};

TEST_F(MathUtilTest, ClampBetweenAndLoopingRanges) {
    // Both ends belong to the range: 6 is one past 5 and wraps to 1, and 0 wraps back to 5. The
    // bounds may come in either order.
    EXPECT_EQ(MathUtil::BetweenLoop(1, 5, 6), 1);
    EXPECT_EQ(MathUtil::BetweenLoop(1, 5, 0), 5);
    EXPECT_EQ(MathUtil::BetweenLoop(5, 1, 3), 3);
    EXPECT_EQ(MathUtil::Between(10, 0, 12), 10);
    EXPECT_EQ(MathUtil::Between(10, 0, -1), 0);
    // Between takes swapped bounds silently. This has to be checked before the Clamp call, which
    // logs that very text.
    EXPECT_FALSE(Logged("minimum should be smaller"));
    // The value is 5, with minimum 10 and maximum 0: max(10, 5) = 10, then min(0, 10) = 0. Clamp
    // warns but still returns a result.
    EXPECT_EQ(MathUtil::Clamp(5, 10, 0), 0);  // min(maximum, max(minimum, value))
    EXPECT_TRUE(Logged("MathUtil::Clamp: minimum should be smaller than maximum."));
}

TEST_F(MathUtilTest, RandomByWeightFollowsTheWeights) {
    OrbKit::Actions::OrbRandom::Randomize(7);
    int ones = 0;
    for (int i = 0; i < 1000; ++i) {
        // The result is an index. Index 0 has weight 0 and must not come up in a thousand draws.
        EXPECT_EQ(MathUtil::RandomByWeight(std::vector<int>{0, 5}), 1);
        // Adding up the indices counts the ones. Equal weights should give about 500 of 1000, so
        // 400 to 600 leaves ample room.
        ones += MathUtil::RandomByWeight(std::vector<int>{1, 1});
    }
    EXPECT_GT(ones, 400);
    EXPECT_LT(ones, 600);
    EXPECT_EQ(MathUtil::RandomByWeight(std::vector<int>{}), -1);
}

TEST_F(MathUtilTest, LerpGoesOnPastItsEndAndMirrorsBeforeItsStart) {
    const Vector3 a(0, 0, 0), b(2, 4, 0);
    EXPECT_EQ(MathUtil::Lerp(a, b, 0.5f), Vector3(1, 2, 0));
    EXPECT_EQ(MathUtil::Lerp(a, b, 1.5f), Vector3(3, 6, 0));     // b + (b - a) / 2
    EXPECT_EQ(MathUtil::Lerp(a, b, -0.5f), Vector3(-1, -2, 0));  // a - (b - a) / 2
    EXPECT_EQ(MathUtil::Lerp(a, b, 4.0f), b);                    // whole multiples of 2 give b
    // 2.5 gives the same point as 0.5, since a factor above 2 is first reduced by multiples of 2.
    EXPECT_EQ(MathUtil::Lerp(a, b, 2.5f), Vector3(1, 2, 0));
}

TEST_F(MathUtilTest, SignedAngleBetweenVectors) {
    // Swapping the two vectors flips the sign, so the argument order matters.
    EXPECT_NEAR(MathUtil::AngleBetweenVectors({1, 0, 0}, {0, 0, 1}), -90.0f, 1e-3f);
    EXPECT_NEAR(MathUtil::AngleBetweenVectors({0, 0, 1}, {1, 0, 0}), 90.0f, 1e-3f);
    EXPECT_EQ(MathUtil::AngleBetweenVectors({0, 0, 0}, {1, 0, 0}), 0.0f);
    EXPECT_EQ(MathUtil::AngleBetweenVectors({3, 0, 0}, {3, 0, 0}), 0.0f);  // parallel: no NaN from rounding
}

TEST(DirectionUtilTest, VectorsNumbersAndOpposites) {
    // Diagonals are matched as whole steps such as (-1, 1); a normalised diagonal is no direction.
    EXPECT_EQ(DirectionUtil::v2ToDir({0.7f, 0.7f}), Direction::None);
    EXPECT_EQ(DirectionUtil::v2ToDir({-1, 1}), Direction::LeftUp);
    EXPECT_EQ(DirectionUtil::dirToV2(Direction::RightDown), Vector2(1, -1));
    EXPECT_EQ(DirectionUtil::intToDir(9), Direction::None);
    EXPECT_EQ(DirectionUtil::intToV2(2), Vector2(0, -1));
    EXPECT_EQ(DirectionUtil::v2ToInt({1, 0}), 4);
    EXPECT_EQ(DirectionUtil::GetOppositeDiretion(Direction::RightUp), Direction::LeftDown);
    EXPECT_TRUE(DirectionUtil::isSameLine(Direction::Left, Direction::Right));
    EXPECT_FALSE(DirectionUtil::isSameLine(Direction::Left, Direction::Up));
}

TEST(ColorUtilTest, HexToColor) {
    // The bytes read red, green, blue: FF is 255, 80 is 128 and 00 is 0, each divided by 255. The
    // number carries no alpha, so the colour is opaque.
    const engine::Color c = ColorUtil::HexToColor(0xFF8000);
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 128.0f / 255.0f);
    EXPECT_EQ(c.b, 0.0f);
    EXPECT_EQ(c.a, 1.0f);
}

}  // namespace
