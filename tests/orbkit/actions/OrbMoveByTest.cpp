// Moves: the additive correction of relative moves, absolute moves overwriting, the local move's clamp and
// the world move's exact end.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "orbkit/actions/OrbEaseActions.h"
#include "orbkit/actions/OrbMoveBy.h"
#include "orbkit/actions/OrbRepeat.h"
#include "tests/orbkit/actions/ActionTestSupport.h"

namespace actions_test {
namespace {

// Runs move actions on real transforms and checks where the objects stand after a given number of
// frames. A test starts an action through OrbActionExtension, advances time with Step(frames,
// delta) and reads the local or world position. The first frame after a start updates the action
// at time 0, so a one-second move needs three frames of 0.5 s to finish, not two. Exact
// comparisons are used where the end must be hit without rounding error, tolerances where the
// steps or the easing leave some.
class OrbMoveByTest : public ActionFixture {
protected:
    static Vector3 Local(const Ref<GameObject>& g) { return g->transform()->localPosition(); }
};

// Both moves write the same position every frame. Each takes what has changed since its own last
// write into its start point, so at half time the first gives (6, 1) and the second (6, 6), and at
// the end (1, 1) has gained both deltas.
TEST_F(OrbMoveByTest, TwoRelativeMovesAddUp) {
    auto obj = Make("obj");
    obj->transform()->SetLocalPosition({1, 1, 0});
    OrbActionExtension::RunAction(obj, std::make_shared<OrbMoveBy>(1.0f, Vector3(10, 0, 0)));
    OrbActionExtension::RunAction(obj, std::make_shared<OrbMoveBy>(1.0f, Vector3(0, 10, 0)));
    Step(3, 0.5f);
    EXPECT_TRUE(Local(obj).Exactly(Vector3(11, 11, 0)));
}

TEST_F(OrbMoveByTest, GameCodeDisplacementStaysAndTheMoveAddsOnTop) {
    auto obj = Make("obj");
    OrbActionExtension::RunAction(obj, std::make_shared<OrbMoveBy>(1.0f, Vector3(4, 0, 0)));
    Step(2, 0.5f);
    EXPECT_TRUE(Local(obj).Exactly(Vector3(2, 0, 0)));
    // The displacement is added to the current position between two frames. The last half of the
    // move then contributes its remaining 2 in x and leaves the 3 in y alone.
    obj->transform()->SetLocalPosition(Local(obj) + Vector3(0, 3, 0));
    Step(1, 0.5f);
    EXPECT_TRUE(Local(obj).Exactly(Vector3(4, 3, 0)));
}

TEST_F(OrbMoveByTest, AbsoluteMoveOverwritesARelativeOne) {
    auto obj = Make("obj");
    OrbActionExtension::RunAction(obj, std::make_shared<OrbMoveBy>(1.0f, Vector3(0, 10, 0)));
    // Start order matters: the absolute move is added second and has the last write in the frame,
    // so nothing of the relative move's y remains.
    OrbActionExtension::RunAction(obj, std::make_shared<OrbMoveTo>(1.0f, Vector3(8, 0, 0), false));
    Step(3, 0.5f);
    EXPECT_TRUE(Local(obj).Exactly(Vector3(8, 0, 0)));
}

TEST_F(OrbMoveByTest, WorldAndLocalTargetsOfMoveTo) {
    auto parent = Make("parent");
    parent->transform()->SetLocalPosition({100, 0, 0});
    auto child = Make("child", parent->transform());
    // The last argument chooses the space. World x 102 under a parent at 100 is local x 2; with
    // false, the 5 further down is taken as local and the parent's offset plays no part.
    OrbActionExtension::RunAction(child, std::make_shared<OrbMoveTo>(1.0f, Vector3(102, 0, 0), true));
    Step(3, 0.5f);
    EXPECT_TRUE(child->transform()->localPosition().Exactly(Vector3(2, 0, 0)));
    OrbActionExtension::RunAction(child, std::make_shared<OrbMoveTo>(1.0f, Vector3(5, 0, 0), false));
    Step(3, 0.5f);
    EXPECT_TRUE(child->transform()->localPosition().Exactly(Vector3(5, 0, 0)));
}

TEST_F(OrbMoveByTest, LocalMoveNeverGoesBehindItsStartUnderBackIn) {
    auto local = Make("local");
    auto plain = Make("plain");
    OrbActionExtension::RunAction(
        local, std::make_shared<OrbEaseBackIn>(std::make_shared<OrbMoveToLocal>(1.0f, Vector3(10, 0, 0))));
    OrbActionExtension::RunAction(
        plain, std::make_shared<OrbEaseBackIn>(std::make_shared<OrbMoveTo>(1.0f, Vector3(10, 0, 0), false)));
    float localMin = 0, plainMin = 0;
    // Eleven frames are the one at time 0 plus ten of 0.1 s, which reach the full second. Back-in
    // easing yields negative factors early on: the plain move follows them below -0.5, while the
    // local one is held at its start.
    for (int i = 0; i < 11; ++i) {
        Step(1, 0.1f);
        localMin = std::fmin(localMin, Local(local).x);
        plainMin = std::fmin(plainMin, Local(plain).x);
    }
    EXPECT_EQ(localMin, 0.0f);
    EXPECT_LT(plainMin, -0.5f);
    EXPECT_NEAR(Local(local).x, 10.0f, 1e-5f);
}

TEST_F(OrbMoveByTest, WorldMoveEndsExactlyOnItsEndUnderExponentialIn) {
    auto world = Make("world");
    auto plain = Make("plain");
    const Vector3 end(10, 20, 0);
    OrbActionExtension::RunAction(
        world, std::make_shared<OrbEaseExponentialIn>(std::make_shared<OrbMoveToWorld>(1.0f, end)));
    OrbActionExtension::RunAction(
        plain, std::make_shared<OrbEaseExponentialIn>(std::make_shared<OrbMoveTo>(1.0f, end, true)));
    // Five frames give the times 0 to 1 in quarters. The easing ends at a factor of 0.999, so the
    // plain move stops at 10 * 0.999 = 9.99 and 20 * 0.999 = 19.98, while the world move still
    // lands on its end.
    Step(5, 0.25f);
    EXPECT_TRUE(world->transform()->position().Exactly(end));
    EXPECT_NEAR(plain->transform()->position().x, 9.99f, 1e-4f);  // 0.1 % short
    EXPECT_NEAR(plain->transform()->position().y, 19.98f, 1e-4f);
}

TEST_F(OrbMoveByTest, WorldMoveCreatedFromAComponentGoesWhereItIsNow) {
    auto marker = Make("marker");
    marker->transform()->SetPosition({3, 4, 0});
    // The component's world position is read when the action is created and becomes the fixed end.
    // An empty reference yields no action instead of an exception, so callers have to test the
    // result.
    auto move = OrbMoveToWorld::Create(1.0f, Ref<engine::Component>(marker->transform()));
    ASSERT_TRUE(move);
    EXPECT_EQ(move->PositionEnd(), Vector3(3, 4, 0));
    EXPECT_FALSE(OrbMoveToWorld::Create(1.0f, Ref<engine::Component>()));
}

TEST_F(OrbMoveByTest, RelativeMoveRepeatedThreeTimesMovesThreeTimesAsFar) {
    auto obj = Make("obj");
    OrbActionExtension::Repeat(obj, 3,
                               OrbFiniteTimeActionPtr(std::make_shared<OrbMoveBy>(0.5f, Vector3(1, 0, 0))));
    // Three cycles of 0.5 s need 1.5 s, which is seven frames including the one at time 0; the
    // eighth is spare. Every cycle starts from where the previous one ended, hence 3 and not 1.
    Step(8, 0.25f);
    EXPECT_NEAR(Local(obj).x, 3.0f, 1e-5f);
}

TEST_F(OrbMoveByTest, ReverseOfAnAbsoluteMoveIsARelativeMoveByMinusItsEnd) {
    auto reverse = std::make_shared<OrbMoveTo>(1.0f, Vector3(5, 0, 0), false)->Reverse();
    auto by = std::dynamic_pointer_cast<OrbMoveBy>(reverse);
    ASSERT_TRUE(by);
    // The cast must fail because the reverse is no longer absolute. It subtracts the end whatever
    // the start was: an object that moved from 2 to 5 would be taken to 0, not back to 2.
    EXPECT_FALSE(std::dynamic_pointer_cast<OrbMoveTo>(reverse));
    EXPECT_EQ(by->PositionDelta, Vector3(-5, 0, 0));
    EXPECT_EQ(by->Duration(), 1.0f);
}

TEST_F(OrbMoveByTest, DestroyedTargetIsLeftAlone) {
    auto obj = Make("obj");
    // The returned state is kept so that Update can still be called by hand once the object is
    // gone and the state's target has become empty.
    auto state = OrbActionExtension::RunAction(obj, std::make_shared<OrbMoveBy>(1.0f, Vector3(1, 0, 0)));
    engine::Object::Destroy(obj);
    Step(3, 0.25f);
    state->Update(0.5f);  // no target: nothing to do, nothing to crash on
    EXPECT_FALSE(state->Target);
}

}  // namespace
}  // namespace actions_test
