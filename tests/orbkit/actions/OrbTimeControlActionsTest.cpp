// Speed, reversed time and targeted actions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "orbkit/actions/OrbMoveBy.h"
#include "orbkit/actions/OrbReverseTime.h"
#include "orbkit/actions/OrbSpeed.h"
#include "orbkit/actions/OrbTargetedAction.h"
#include "tests/orbkit/actions/ActionTestSupport.h"

namespace actions_test {
namespace {

using ::testing::ElementsAre;

// Checks wrappers that change how time or the target reaches an inner action. OrbSpeed scales the
// time, OrbReverseTime hands on 1 - t, and OrbTargetedAction redirects the inner action to another
// object while its own target still decides its lifetime. The first two are observed through the
// recorder's updates, the last through real positions.
class OrbTimeControlActionsTest : public ActionFixture {};

TEST_F(OrbTimeControlActionsTest, SpeedTwoFinishesASecondInHalfASecond) {
    auto obj = Make("obj");
    auto fast = std::make_shared<OrbSpeed>(Rec(1.0f), 2.0f);
    OrbActionExtension::RunAction(obj, fast);
    // Frames of 0.25 s count double: 0, 0.5, 1.
    Step(3, 0.25f);
    EXPECT_THAT(journal->updates, ElementsAre(0.0f, 0.5f, 1.0f));
    EXPECT_EQ(Running(obj), 0);
    auto back = fast->Reverse();
    // The speed factor is kept, not negated.
    EXPECT_EQ(back->Speed, 2.0f);
}

TEST_F(OrbTimeControlActionsTest, ReversedTimePlaysBackwardsAndItsReverseIsTheWrappedAction) {
    auto inner = Rec(1.0f);
    auto reversed = std::make_shared<OrbReverseTime>(inner);
    EXPECT_EQ(reversed->Reverse(), inner);
    OrbActionExtension::RunAction(Make("obj"), reversed);
    Step(5, 0.25f);
    EXPECT_THAT(journal->updates, ElementsAre(1.0f, 0.75f, 0.5f, 0.25f, 0.0f));
    EXPECT_EQ(journal->stops, 1);
}

TEST_F(OrbTimeControlActionsTest, TargetedActionMovesItsForcedTargetButLivesWithItsOwn) {
    auto a = Make("a");
    auto b = Make("b");
    auto targeted =
        std::make_shared<OrbTargetedAction>(b, std::make_shared<OrbMoveBy>(1.0f, Vector3(4, 0, 0)));
    OrbActionExtension::RunAction(a, targeted);
    Step(3, 0.25f);
    EXPECT_EQ(b->transform()->localPosition(), Vector3(2, 0, 0));
    EXPECT_EQ(a->transform()->localPosition(), Vector3(0, 0, 0));
    // The action is registered with a, so stopping b's actions leaves it running and b moves on
    // from 2 to 3. Stopping a's actions is what freezes b at 3.
    OrbActionExtension::StopAllActions(b);  // not where it runs
    Step(1, 0.25f);
    EXPECT_EQ(b->transform()->localPosition(), Vector3(3, 0, 0));
    OrbActionExtension::StopAllActions(a);
    Step(1, 0.25f);
    EXPECT_EQ(b->transform()->localPosition(), Vector3(3, 0, 0));

    auto back = std::dynamic_pointer_cast<OrbTargetedAction>(targeted->Reverse());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ForcedTarget, b);
}

}  // namespace
}  // namespace actions_test
