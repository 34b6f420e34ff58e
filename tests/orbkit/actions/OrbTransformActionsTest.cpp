// Jumps, bezier and curve moves, placing, rotations and scales.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "orbkit/actions/OrbActionEase.h"
#include "orbkit/actions/OrbBezierBy.h"
#include "orbkit/actions/OrbCurveMoveTo.h"
#include "orbkit/actions/OrbEaseActions.h"
#include "orbkit/actions/OrbJumpBy.h"
#include "orbkit/actions/OrbPlace.h"
#include "orbkit/actions/OrbReverseTime.h"
#include "orbkit/actions/OrbRotateBy.h"
#include "orbkit/actions/OrbRotateTo.h"
#include "orbkit/actions/OrbScaleTo.h"
#include "orbkit/actions/OrbSequence.h"
#include "orbkit/actions/OrbSpeed.h"
#include "tests/orbkit/actions/ActionTestSupport.h"

namespace actions_test {
namespace {

// Checks actions that write position, rotation or scale, frame by frame, against values worked out
// from their formulas. Two kinds of clock occur. Jumps, beziers and scales follow the normalized
// time their driver passes in, which is 0 on the first frame. Curve moves and the absolute
// rotations advance on the frame's delta time instead, so easing or speed wrappers do not change
// their pace. The number of steps in a test depends on which clock applies. Reverse differs as
// well: some actions return a relative counterpart, some an empty pointer, some throw.
class OrbTransformActionsTest : public ActionFixture {
protected:
    static Vector3 Local(const Ref<GameObject>& g) { return g->transform()->localPosition(); }
};

TEST_F(OrbTransformActionsTest, JumpToLiftsItsHeightMidHopAndLandsBetweenHops) {
    auto obj = Make("obj");
    OrbActionExtension::RunAction(obj, std::make_shared<OrbJumpTo>(1.0f, Vector3(4, 0, 0), 3.0f, 2));
    // Two hops in one second put the peaks at 0.25 and 0.75 and the landings at 0, 0.5 and 1. The
    // x distance of 4 over four intervals makes the loop index the expected x.
    const float expectedY[] = {0, 3, 0, 3, 0};  // t = 0, 0.25, 0.5, 0.75, 1
    for (int i = 0; i < 5; ++i) {
        Step(1, 0.25f);
        EXPECT_NEAR(Local(obj).x, i, 1e-5f) << i;
        EXPECT_NEAR(Local(obj).y, expectedY[i], 1e-5f) << i;
    }
    auto back = std::dynamic_pointer_cast<OrbJumpBy>(
        std::make_shared<OrbJumpTo>(1.0f, Vector3(4, 0, 0), 3.0f, 2)->Reverse());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Position, Vector3(-4, 0, 0));
}

TEST_F(OrbTransformActionsTest, BezierToPassesItsAbsolutePointsAndKeepsOtherMovement) {
    auto obj = Make("obj");
    obj->transform()->SetLocalPosition({1, 0, 0});
    // OrbBezierTo reads these points as absolute, so from the start (1, 0, 0) they become the
    // offsets (0, 4), (4, 4) and (4, 0). At half time the weights are 3/8, 3/8 and 1/8: x = 1 +
    // 1.5 + 0.5 = 3 and y = 1.5 + 1.5 = 3.
    OrbBezierConfig c{{1, 4, 0}, {5, 4, 0}, {5, 0, 0}};
    OrbActionExtension::RunAction(obj, std::make_shared<OrbBezierTo>(1.0f, c));
    Step(2, 0.5f);
    EXPECT_NEAR(Local(obj).x, 3.0f, 1e-5f);  // half way: the curve's middle
    EXPECT_NEAR(Local(obj).y, 3.0f, 1e-5f);
    // A z offset added between frames must survive the remaining updates, just as with relative
    // moves.
    obj->transform()->SetLocalPosition(Local(obj) + Vector3(0, 0, 2));
    Step(1, 0.5f);
    EXPECT_TRUE(Local(obj).Exactly(Vector3(5, 0, 2)));
    auto back = std::dynamic_pointer_cast<OrbBezierBy>(std::make_shared<OrbBezierBy>(1.0f, c)->Reverse());
    ASSERT_TRUE(back);
    // The reverse walks the same curve from its end, so the control points swap and are measured
    // from there: (5, 4) - (5, 0) = (0, 4) and (1, 4) - (5, 0) = (-4, 4).
    EXPECT_EQ(back->BezierConfig.ControlPoint1, Vector3(0, 4, 0));
    EXPECT_EQ(back->BezierConfig.ControlPoint2, Vector3(-4, 4, 0));
    EXPECT_EQ(back->BezierConfig.EndPosition, Vector3(-5, 0, 0));
}

TEST_F(OrbTransformActionsTest, CurveMoveRunsOnTheFramesDeltaTimeWhateverDrivesIt) {
    auto obj = Make("obj");
    auto curve =
        std::make_shared<OrbCurveMoveTo>(1.0f, engine::AnimationCurve::Linear(0, 0, 1, 1),
                                         engine::AnimationCurve::Constant(0, 1, 0.5f), Vector3(8, 2, 0));
    // A speed of 4 would end it after a quarter second if it used the normalized time.
    OrbActionExtension::RunAction(obj, std::make_shared<OrbSpeed>(curve, 4.0f));
    Step(1, 0.125f);  // its first update already counts this frame's delta time
    // The linear curve gives x = 8 * 0.125 = 1 after one frame and 8 * 0.375 = 3 after three. The
    // constant curve keeps y at 2 * 0.5 = 1.
    EXPECT_NEAR(Local(obj).x, 1.0f, 1e-5f);
    EXPECT_NEAR(Local(obj).y, 1.0f, 1e-5f);
    Step(2, 0.125f);
    EXPECT_NEAR(Local(obj).x, 3.0f, 1e-5f);
    // No exception here: the result is an empty pointer, which a caller has to check before use.
    EXPECT_FALSE(curve->Reverse());
}

TEST_F(OrbTransformActionsTest, PlaceActsWhenStartedAndInsideASequenceWhenReached) {
    auto obj = Make("obj");
    OrbActionExtension::RunAction(obj, std::make_shared<OrbPlace>(Vector3(1, 2, 3), false));
    // No Step has run yet: placing happens as the action's state is made. Inside the sequence
    // below, that state is made only when the first child ends at 0.5 s, on the third frame.
    EXPECT_TRUE(Local(obj).Exactly(Vector3(1, 2, 3)));
    OrbActionExtension::RunActions(obj, {Rec(0.5f), std::make_shared<OrbPlace>(7, 8, 9)});
    Step(2, 0.25f);
    EXPECT_TRUE(Local(obj).Exactly(Vector3(1, 2, 3)));
    Step(1, 0.25f);
    EXPECT_TRUE(Local(obj).Exactly(Vector3(7, 8, 9)));
}

TEST_F(OrbTransformActionsTest, RotateToTakesTheNumericallyDirectPath) {
    auto obj = Make("obj");
    obj->transform()->SetLocalEulerAngles({0, 0, 350});
    OrbActionExtension::RunAction(obj, std::make_shared<OrbRotateTo>(1.0f, Vector3(0, 0, 10)));
    Step(3, 0.25f);  // its clock: 0, 0.25, 0.5 at the updates
    // The angles are interpolated as plain numbers: 350 + (10 - 350) * 0.5 = 180. The shortest
    // turn, 20 degrees forward through 360, would have shown 0 here.
    EXPECT_NEAR(obj->transform()->localEulerAngles().z, 180.0f, 1e-3f);
}

class RotateToDriverTest : public OrbTransformActionsTest, public ::testing::WithParamInterface<int> {};

// The same rotation is run bare and under three wrappers, and must look identical in all four
// cases. If it used the time passed in, the easing would lag far behind 45 degrees at half time,
// the speed of 3 would already be finished, and reversed time would begin at 90.
TEST_P(RotateToDriverTest, RotateToKeepsTheEnginesPaceInsideEasesSpeedsAndReversedTime) {
    auto obj = Make("obj");
    auto rotate = std::make_shared<OrbRotateTo>(1.0f, Vector3(0, 0, 90));
    OrbActionPtr run;
    switch (GetParam()) {
        case 0:
            run = rotate;
            break;
        case 1:
            run = std::make_shared<OrbEaseExponentialIn>(rotate);
            break;
        case 2:
            run = std::make_shared<OrbSpeed>(rotate, 3.0f);
            break;
        // The parameter value 3 lands here.
        default:
            run = std::make_shared<OrbReverseTime>(rotate);
            break;
    }
    OrbActionExtension::RunAction(obj, run);
    Step(1, 0.25f);
    EXPECT_NEAR(obj->transform()->localEulerAngles().z, 0.0f, 1e-3f);  // the first update shows the start
    // Two more frames bring the rotation's own clock to 0.5 s, so 90 * 0.5 = 45.
    Step(2, 0.25f);
    EXPECT_NEAR(obj->transform()->localEulerAngles().z, 45.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Drivers, RotateToDriverTest, ::testing::Values(0, 1, 2, 3));

TEST_F(OrbTransformActionsTest, RotateByAddsToTheStartAngles) {
    auto obj = Make("obj");
    obj->transform()->SetLocalEulerAngles({0, 0, 30});
    OrbActionExtension::RunAction(obj, std::make_shared<OrbRotateBy>(1.0f, 0.0f, 0.0f, 90.0f));
    Step(3, 0.5f);
    EXPECT_NEAR(obj->transform()->localEulerAngles().z, 120.0f, 1e-3f);
    // The constructor with a single angle turns about y, so that is the component whose sign
    // flips.
    auto back = std::dynamic_pointer_cast<OrbRotateBy>(std::make_shared<OrbRotateBy>(1.0f, 5.0f)->Reverse());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->AngleY, -5.0f);
}

TEST_F(OrbTransformActionsTest, RoundRotationCirclesTheCenterFacingOutwards) {
    auto obj = Make("obj");
    OrbActionExtension::RunAction(
        obj, std::make_shared<OrbRotateRoundTo>(1.0f, 2.0f, Vector3(1, 1, 0), 0.0f, 180.0f));
    Step(1, 0.5f);
    // Angle 0 at radius 2 from the center (1, 1) is (3, 1). A quarter turn later the object stands
    // at (1, 3), and its z angle equals the angle on the circle, which makes it face away from the
    // center.
    EXPECT_NEAR(Local(obj).x, 3.0f, 1e-4f);
    EXPECT_NEAR(Local(obj).y, 1.0f, 1e-4f);
    Step(1, 0.5f);  // its clock was 0.5: a quarter turn
    EXPECT_NEAR(Local(obj).x, 1.0f, 1e-4f);
    EXPECT_NEAR(Local(obj).y, 3.0f, 1e-4f);
    EXPECT_NEAR(obj->transform()->localEulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(OrbTransformActionsTest, MovingRoundRotationShrinksThenWidensItsRadius) {
    auto obj = Make("obj");
    auto action = std::make_shared<OrbRotateMoveRoundTo>(1.0f, 1.0f, 3.0f, Vector3(0, 0, 0), 0.0f, 360.0f);
    auto state =
        std::dynamic_pointer_cast<OrbRotateMoveRoundToState>(OrbActionExtension::RunAction(obj, action));
    Step(1, 0.05f);  // first frame: the clock starts; radius 3 - 2 * 0.05 / 0.85
    float smallest = state->RadiusOri;
    // With the frame above this makes 21 frames of 0.05 s, enough to pass both the shrinking and
    // the widening part.
    for (int i = 0; i < 20; ++i) {
        Step(1, 0.05f);
        if (state->RadiusOri < smallest) smallest = state->RadiusOri;
    }
    // One frame changes the shrinking radius by 2 * 0.05 / 0.85, about 0.12, so the sampled
    // minimum can miss the true one by nearly that much.
    EXPECT_NEAR(smallest, 1.0f, 0.15f);
    EXPECT_GT(state->RadiusOri, smallest);
    // The circle is centered on the origin, so the object's distance from it must equal the radius
    // held in the state.
    EXPECT_NEAR(std::sqrt(Local(obj).x * Local(obj).x + Local(obj).y * Local(obj).y), state->RadiusOri,
                1e-4f);
}

TEST_F(OrbTransformActionsTest, ScaleByAndItsReverseReturnToTheStart) {
    auto obj = Make("obj");
    obj->transform()->SetLocalScale({1, 2, 1});
    auto grow = std::make_shared<OrbScaleBy>(1.0f, 2.0f);
    OrbActionExtension::RunActions(obj, {grow});
    Step(3, 0.5f);
    // Scaling by 2 and then by its inverse 0.5 is exact in binary floating point, which is why no
    // tolerance is needed.
    EXPECT_TRUE(obj->transform()->localScale().Exactly(Vector3(2, 4, 2)));
    OrbActionExtension::RunAction(obj, grow->Reverse());
    Step(3, 0.5f);
    EXPECT_TRUE(obj->transform()->localScale().Exactly(Vector3(1, 2, 1)));
}

TEST_F(OrbTransformActionsTest, ScaleToReachesItsEndScale) {
    auto obj = Make("obj");
    OrbActionExtension::RunAction(obj, OrbScaleTo::Create(1.0f, 3.0f));
    // From the default scale of 1 towards 3, half time gives 1 + 2 * 0.5 = 2.
    Step(2, 0.5f);
    EXPECT_TRUE(obj->transform()->localScale().Exactly(Vector3(2, 2, 2)));
    Step(1, 0.5f);
    EXPECT_TRUE(obj->transform()->localScale().Exactly(Vector3(3, 3, 3)));
}

TEST_F(OrbTransformActionsTest, AbsoluteRotationsAndScalesHaveNoReverse) {
    EXPECT_THROW(std::make_shared<OrbRotateTo>(1.0f, Vector3())->Reverse(), OrbNotImplementedError);
    EXPECT_THROW(std::make_shared<OrbRotateToTest>(1.0f, Vector3())->Reverse(), OrbNotImplementedError);
    EXPECT_THROW(std::make_shared<OrbRotateRoundTo>(1.0f, 1.0f, Vector3(), 0.0f, 1.0f)->Reverse(),
                 OrbNotImplementedError);
    EXPECT_THROW(std::make_shared<OrbRotateMoveRoundTo>(1.0f, 1.0f, 2.0f, Vector3(), 0.0f, 1.0f)->Reverse(),
                 OrbNotImplementedError);
    EXPECT_THROW(OrbScaleTo::Create(1.0f, 2.0f)->Reverse(), OrbNotImplementedError);
    // A composite inherits the failure.
    auto seq = std::make_shared<OrbSequence>(Rec(1.0f), OrbScaleTo::Create(1.0f, 2.0f));
    // Reversing a sequence reverses its children first, so one child without a reverse makes the
    // whole sequence irreversible.
    EXPECT_THROW(seq->Reverse(), OrbNotImplementedError);
}

}  // namespace
}  // namespace actions_test
