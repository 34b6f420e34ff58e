// Quaternion Euler conventions (z, then x, then y; read back in [0, 360)), rotate-towards, curves.
#include <gtest/gtest.h>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"

using namespace engine;

namespace {

// Compares component by component with an absolute tolerance, since chained rotations leave small
// float errors.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    // z 90 takes right to up; then x 90 takes up to forward; then y 90 takes forward to right.
    Quaternion q = Quaternion::Euler(90, 90, 90);
    ExpectNear(q * Vector3::right(), Vector3::right());
    // Leaving out y exposes the order: with x applied first, right would stay put and z would then
    // take it to up, not forward.
    Quaternion zx = Quaternion::Euler(90, 0, 90);
    ExpectNear(zx * Vector3::right(), Vector3::forward());
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
}

TEST(QuaternionTest, EulerAnglesReadBackInZeroTo360) {
    // Inputs outside the range wrap, as -45 to 315 and 370 to 10. An x of 180 comes back as y 180
    // and z 180, which is the same rotation written with different angles.
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{10, 20, 30}, {10, 20, 30}}, {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},   {{0, 0, 370}, {0, 0, 10}},    {{30, 200, -45}, {30, 200, 315}},
        {{180, 0, 0}, {0, 180, 180}},
    };
    for (const auto& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        ExpectNear(e, c.out);
        EXPECT_GE(e.x, 0);
        EXPECT_LT(e.x, 360);
        EXPECT_GE(e.y, 0);
        EXPECT_LT(e.z, 360);
    }
}

TEST(QuaternionTest, RotateTowardsStepsByAtMostMaxDegrees) {
    Quaternion from = Quaternion::identity(), to = Quaternion::Euler(0, 90, 0);
    Quaternion step = Quaternion::RotateTowards(from, to, 30);
    EXPECT_NEAR(Quaternion::Angle(from, step), 30, 1e-2);
    // The gap is 90 degrees, so a step of 200 must stop exactly on the target instead of
    // overshooting.
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 200), to);
    EXPECT_EQ(Quaternion::RotateTowards(to, to, 5), to);
}

TEST(CurveTest, HermiteKeysAndClampedEnds) {
    // The slope is 10 / 2 = 5, so time 1 gives 5; times before the first or after the last key
    // take that key's value.
    AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 10);
    EXPECT_FLOAT_EQ(linear.Evaluate(1), 5);
    EXPECT_FLOAT_EQ(linear.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(linear.Evaluate(3), 10);
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);
    // Infinite tangents make a step: the value stays 1 right up to the second key and jumps to 2
    // on it.
    AnimationCurve step({{0, 1, 0, Mathf::Infinity}, {1, 2, Mathf::Infinity, 0}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1);
    EXPECT_FLOAT_EQ(step.Evaluate(1), 2);
}

TEST(MathfTest, HelpersAtTheirEdges) {
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    // Epsilon is the smallest positive float, so half of it rounds to zero.
    EXPECT_EQ(Mathf::Epsilon / 2, 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2);
    // The shorter way round crosses 0: +20, not -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 5), 0);
    // Ties go to the even neighbour, so 2.5 gives 2 and not 3.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    Color c;
    EXPECT_TRUE(Color::TryParseHtml("#FF8000", c));
    EXPECT_EQ(c, Color(1, 128 / 255.0f, 0, 1));
    EXPECT_FALSE(Color::TryParseHtml("#GG0000", c));
    // The minimum edges belong to the rectangle, the maximum edges do not.
    EXPECT_TRUE(Rect(0, 0, 2, 2).Contains({0, 0}));
    EXPECT_FALSE(Rect(0, 0, 2, 2).Contains({2, 1}));
}

}  // namespace
