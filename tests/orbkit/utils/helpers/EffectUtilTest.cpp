// The effect presets run through the action engine frame by frame.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "orbkit/actions/OrbActionExtension.h"
#include "orbkit/actions/OrbActionManager.h"
#include "orbkit/actions/OrbBezierBy.h"
#include "orbkit/actions/OrbCallFunc.h"
#include "orbkit/actions/OrbRandom.h"
#include "orbkit/utils/EffectUtil.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace OrbKit::Utils;
using namespace OrbKit::Actions;
using engine::Vector3;

// The cases need a live engine: objects come from Make, and Step advances frames so that running
// actions can change transforms.
class EffectUtilTest : public test::EngineFixture {};

TEST_F(EffectUtilTest, JellyPopStartsFromNothingAndEndsOnTheOldScale) {
    auto obj = Make("obj");
    obj->transform()->SetLocalScale({2, 3, 5});
    int ended = 0;
    auto pop = EffectUtil::CreateJellyPopAction(obj, 0.5f, std::make_shared<OrbCallFunc>([&] { ++ended; }));
    // Building the action already writes zero scale, before anything runs it. The old scale
    // therefore has to be read during creation, and an action that is built but never run leaves
    // its object invisible.
    EXPECT_TRUE(obj->transform()->localScale().Exactly(Vector3(0, 0, 0)));
    EXPECT_NEAR(pop->Duration(), 0.5f + 0.6586f, 1e-5f);
    Step(3);
    EXPECT_TRUE(obj->transform()->localScale().Exactly(Vector3(0, 0, 0)));  // not run yet
    OrbActionExtension::RunAction(obj, pop);
    // 90 frames of 1/60 s are 1.5 s, past the 1.1586 s duration, so the callback has fired once
    // and the finished action has left the manager.
    Step(90, 1.0f / 60.0f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(OrbActionManager::Instance()->NumberOfRunningActionsInTarget(obj), 0);
    // x and y return to the old 2 and 3, while z ends at 1 and not at the 5 it started with.
    EXPECT_TRUE(obj->transform()->localScale().Exactly(Vector3(2, 3, 1)));
}

TEST_F(EffectUtilTest, JellyLastsLongerWithItsTimeScale) {
    auto obj = Make("obj");
    // 1.3172 is 2 x 0.6586, the time the pop above adds to its own 0.5 s. The scale stretches only
    // that part; the 0.25 s is added unscaled.
    EXPECT_NEAR(EffectUtil::CreateJellyAction(obj, 0.25f, 2.0f)->Duration(), 0.25f + 1.3172f, 1e-5f);
    EXPECT_TRUE(obj->transform()->localScale().Exactly(Vector3(1, 1, 1)));  // left alone
    EXPECT_NEAR(EffectUtil::CreateJellyPopOutAction(obj, 0.25f)->Duration(), 0.35f, 1e-6f);
}

TEST_F(EffectUtilTest, BreatheAlternatesForever) {
    auto obj = Make("obj");
    obj->transform()->SetLocalScale({2, 2, 1});
    OrbActionExtension::RunAction(obj, EffectUtil::CreateBreatheEffect(obj, 1.1f, 0.9f, 0.5f));
    // Each half lasts 0.5 s, two steps of 0.25 s, but the first one is given a third frame. The
    // next half then needs exactly two.
    Step(3, 0.25f);  // the first half ends
    // The factors multiply the starting scale: 2 x 1.1 = 2.2 and 2 x 0.9 = 1.8. The second half
    // swaps them between x and y.
    EXPECT_NEAR(obj->transform()->localScale().x, 2.2f, 1e-5f);
    EXPECT_NEAR(obj->transform()->localScale().y, 1.8f, 1e-5f);
    Step(2, 0.25f);
    EXPECT_NEAR(obj->transform()->localScale().x, 1.8f, 1e-5f);
    EXPECT_NEAR(obj->transform()->localScale().y, 2.2f, 1e-5f);
    // Ten more seconds are twenty more halves, and the action still counts as running, so whoever
    // starts it has to stop it.
    Step(40, 0.25f);
    EXPECT_EQ(OrbActionManager::Instance()->NumberOfRunningActionsInTarget(obj), 1);
}

TEST_F(EffectUtilTest, ControlPointWithFixedDrawsSitsAtHalfTheDistanceThirtyDegreesOff) {
    // Equal lower and upper bounds leave the random draw one possible result: 30 degrees and ratio
    // 0.5. Over a distance of 10 that puts the point 5 away, at (5 cos 30, 5 sin 30), about (4.33,
    // 2.5).
    const BesizeControlConfig config(30, 30, 0.5f, 0.5f);
    Vector3 p1, p2;
    EffectUtil::BesizeControlPos({0, 0, 7}, {10, 0, 7}, config, p1, p2, true);
    EXPECT_EQ(p1, p2);
    EXPECT_NEAR(p1.x, 5.0f * std::cos(0.5236f), 1e-3f);
    EXPECT_NEAR(p1.y, 2.5f, 1e-3f);
    // Both ends lie at z 7, yet the control point has z 0: only x and y are worked out.
    EXPECT_EQ(p1.z, 0.0f);
    // The last argument picks the side of the line: true gave y = 2.5 and false gives -2.5.
    EffectUtil::BesizeControlPos({0, 0, 0}, {10, 0, 0}, config, p1, p2, false);
    EXPECT_NEAR(p1.y, -2.5f, 1e-3f);
    // A negative ratio mirrors the point through the start.
    EffectUtil::BesizeControlPos({1, 1, 0}, {11, 1, 0}, BesizeControlConfig(30, 30, -0.5f, -0.5f), p1, p2,
                                 true);
    // The offset (4.33, 2.5) changes sign and is added to the start (1, 1), giving about (-3.33,
    // -1.5).
    EXPECT_NEAR(p1.x, 1.0f - 5.0f * std::cos(0.5236f), 1e-3f);
    EXPECT_NEAR(p1.y, 1.0f - 2.5f, 1e-3f);
}

TEST_F(EffectUtilTest, BezierFlightEndsOnItsTargetInTheLocalSpaceGiven) {
    auto parent = Make("parent");
    parent->transform()->SetPosition({100, 0, 0});
    auto coin = Make("coin", parent->transform());
    OrbRandom::Randomize(3);
    auto flight = EffectUtil::CreateBesizeAction(parent->transform(), coin->transform()->position(),
                                                 {110, 5, 0}, 0.5f, BesizeControlConfig(20, 40, 0.3f, 0.6f));
    auto bezier = std::dynamic_pointer_cast<OrbBezierTo>(flight);
    ASSERT_TRUE(bezier);
    // The target is given in world space and stored relative to the parent: 110 - 100 = 10 in x.
    // Run on a child of that parent, the flight ends at world (110, 5, 0).
    EXPECT_EQ(bezier->BezierConfig.EndPosition, Vector3(10, 5, 0));
    EXPECT_EQ(bezier->BezierConfig.ControlPoint1, bezier->BezierConfig.ControlPoint2);
    OrbActionExtension::RunAction(coin, flight);
    Step(4, 0.25f);
    EXPECT_TRUE(coin->transform()->position() == Vector3(110, 5, 0));
    // The flight runs along x, so the sign of a control point's y tells its side, and the product
    // is positive only when both signs agree, whichever side that is.
    auto two = std::dynamic_pointer_cast<OrbBezierTo>(EffectUtil::CreateBesizeAction(
        nullptr, {0, 0, 0}, {10, 0, 0}, 1.0f, BesizeControlConfig(10, 11, 0.2f, 0.2f),
        BesizeControlConfig(50, 51, 0.8f, 0.8f)));
    ASSERT_TRUE(two);
    // Both bend to the same side.
    EXPECT_GT(two->BezierConfig.ControlPoint1.y * two->BezierConfig.ControlPoint2.y, 0.0f);
}

}  // namespace
