// Eased actions: the curve reaches the inner action unclamped, the ease's own clock decides its end, and the
// reverse table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "orbkit/actions/OrbEaseActions.h"
#include "orbkit/actions/OrbEaseCustom.h"
#include "orbkit/actions/OrbEaseElastic.h"
#include "orbkit/actions/OrbEaseMath.h"
#include "orbkit/actions/OrbEaseRateAction.h"
#include "orbkit/actions/OrbMoveBy.h"
#include "orbkit/actions/OrbReverseTime.h"
#include "orbkit/actions/OrbSequence.h"
#include "tests/orbkit/actions/ActionTestSupport.h"

namespace actions_test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;

class OrbActionEaseTest : public ActionFixture {};

// Steps at 0, 0.5 and 1 s give eased values 0, ExpoIn(0.5) and 0.999. The ease is done when its
// own elapsed time reaches the duration; if it waited for the inner action to see 1, it would
// never end. Stopping the ease also stops the inner state, hence the one stop.
TEST_F(OrbActionEaseTest, CurveValuesReachTheInnerActionAndTheEaseEndsOnItsOwnClock) {
    OrbActionExtension::RunAction(Make("obj"), std::make_shared<OrbEaseExponentialIn>(Rec(1.0f)));
    Step(3, 0.5f);
    EXPECT_THAT(journal->updates, ElementsAre(0.0f, OrbEaseMath::ExpoIn(0.5f), 0.999f));
    EXPECT_EQ(journal->stops, 1);  // done although its inner action never saw 1
}

// The two ends are 1/2048 and 1 - 1/2048. An inner action under this ease neither starts exactly
// at its start nor ends exactly at its end.
TEST_F(OrbActionEaseTest, ExponentialInOutStartsAndEndsJustInside) {
    OrbActionExtension::RunAction(Make("obj"), std::make_shared<OrbEaseExponentialInOut>(Rec(1.0f)));
    Step(2, 1.0f);
    EXPECT_THAT(journal->updates, ElementsAre(0.00048828125f, 0.99951171875f));
}

// Back dips below 0 early on and elastic overshoots 1. Inner actions must accept such values, and
// clamping them in the ease would flatten both curves and fail this test.
TEST_F(OrbActionEaseTest, BackAndElasticDriveTheInnerActionOutsideZeroToOne) {
    OrbActionExtension::RunAction(Make("obj"), std::make_shared<OrbEaseBackIn>(Rec(1.0f, "in")));
    OrbActionExtension::RunAction(Make("obj2"), std::make_shared<OrbEaseElasticOut>(Rec(1.0f, "out")));
    // The first frame counts no time, so eleven frames of 0.1 s are needed to reach the full
    // second.
    Step(11, 0.1f);
    float lowest = 1.0f, highest = 0.0f;
    for (float u : journal->updates) lowest = std::fmin(lowest, u), highest = std::fmax(highest, u);
    EXPECT_LT(lowest, 0.0f);
    EXPECT_GT(highest, 1.0f);
    EXPECT_EQ(journal->updates.back(), 1.0f);  // the elastic settles exactly on 1
}

TEST_F(OrbActionEaseTest, RateEasesApplyTheirPowers) {
    // Runs one ease on a new object and returns a copy of the times its inner action got. Some
    // runs end before the ease does, so it is stopped here; otherwise it would go on writing into
    // the journal of the next run.
    auto run = [&](OrbFiniteTimeActionPtr ease, int frames, float dt) {
        journal->Clear();
        auto obj = Make("obj");
        OrbActionExtension::RunAction(obj, ease);
        Step(frames, dt);
        OrbActionExtension::StopAllActions(obj);
        return journal->updates;
    };
    // Ease in raises time to the rate: 0.5^2 = 0.25.
    EXPECT_THAT(run(std::make_shared<OrbEaseIn>(Rec(1.0f), 2.0f), 2, 0.5f), ElementsAre(0.0f, 0.25f));
    // Ease out uses the inverse power: 0.25^(1/2) = 0.5.
    EXPECT_THAT(run(std::make_shared<OrbEaseOut>(Rec(1.0f), 2.0f), 2, 0.25f), ElementsAre(0.0f, 0.5f));
    // Each half is scaled on its own: at 0.25 it gives 0.5 * 0.5^2 = 0.125, and at 0.75 the
    // mirrored 1 - 0.125 = 0.875.
    EXPECT_THAT(run(std::make_shared<OrbEaseInOut>(Rec(1.0f), 2.0f), 5, 0.25f),
                ElementsAre(0.0f, 0.125f, 0.5f, 0.875f, 1.0f));
}

// The rate of 5 has no effect on the curve: the halfway value is ExpoOut(0.5), not a power of 0.5.
TEST_F(OrbActionEaseTest, PlainRateEaseUsesExponentialOut) {
    OrbActionExtension::RunAction(Make("obj"), std::make_shared<OrbEaseRateAction>(Rec(1.0f), 5.0f));
    Step(2, 0.5f);
    EXPECT_THAT(journal->updates, ElementsAre(0.0f, OrbEaseMath::ExpoOut(0.5f)));
}

// In and out with a rate keep their type and invert the rate (2 becomes 0.5, 4 becomes 0.25),
// while in-out keeps both. Sine and bounce swap in and out, and back in-out stays what it is.
// Elastic swaps too and hands on its period.
TEST_F(OrbActionEaseTest, ReverseTable) {
    auto inner = Rec(1.0f);
    auto in2 = std::dynamic_pointer_cast<OrbEaseIn>(std::make_shared<OrbEaseIn>(inner, 2.0f)->Reverse());
    ASSERT_TRUE(in2);
    EXPECT_EQ(in2->Rate, 0.5f);
    auto out = std::dynamic_pointer_cast<OrbEaseOut>(std::make_shared<OrbEaseOut>(inner, 4.0f)->Reverse());
    ASSERT_TRUE(out);
    EXPECT_EQ(out->Rate, 0.25f);
    auto inout =
        std::dynamic_pointer_cast<OrbEaseInOut>(std::make_shared<OrbEaseInOut>(inner, 3.0f)->Reverse());
    ASSERT_TRUE(inout);
    EXPECT_EQ(inout->Rate, 3.0f);
    EXPECT_TRUE(std::dynamic_pointer_cast<OrbEaseSineOut>(std::make_shared<OrbEaseSineIn>(inner)->Reverse()));
    EXPECT_TRUE(
        std::dynamic_pointer_cast<OrbEaseBounceIn>(std::make_shared<OrbEaseBounceOut>(inner)->Reverse()));
    EXPECT_TRUE(
        std::dynamic_pointer_cast<OrbEaseBackInOut>(std::make_shared<OrbEaseBackInOut>(inner)->Reverse()));
    auto elastic = std::dynamic_pointer_cast<OrbEaseElasticOut>(
        std::make_shared<OrbEaseElasticIn>(inner, 0.45f)->Reverse());
    ASSERT_TRUE(elastic);
    EXPECT_EQ(elastic->Period, 0.45f);
    EXPECT_EQ(std::make_shared<OrbEaseElasticIn>(inner)->Period, 0.3f);
    // The plain elastic ease has no reverse and returns an empty pointer, so callers have to check
    // the result.
    EXPECT_FALSE(std::make_shared<OrbEaseElastic>(inner)->Reverse());
    // The inner action is reversed too.
    auto reversedInner = std::dynamic_pointer_cast<RecordingAction>(in2->InnerAction);
    ASSERT_TRUE(reversedInner);
    EXPECT_EQ(reversedInner->name, "a'");
    // A sequence cannot hold the missing reverse of a plain elastic ease.
    auto seq = std::make_shared<OrbSequence>(std::make_shared<OrbEaseElastic>(inner), Rec(1.0f));
    // Building the sequence works; only reversing it throws, since that needs a reverse of both
    // parts.
    EXPECT_THROW(seq->Reverse(), OrbArgumentError);
}

// The reverse wraps the same ease object instead of reversing the inner action. Times 0, 0.5 and 1
// are turned into 1, 0.5 and 0 before the curve squares them, giving 1, 0.25 and 0.
TEST_F(OrbActionEaseTest, CustomEaseReversedPlaysTheSameEaseBackwards) {
    auto custom = std::make_shared<OrbEaseCustom>(Rec(1.0f), [](float t) { return t * t; });
    auto back = std::dynamic_pointer_cast<OrbReverseTime>(custom->Reverse());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Other, custom);
    OrbActionExtension::RunAction(Make("obj"), back);
    Step(3, 0.5f);
    EXPECT_THAT(journal->updates, ElementsAre(1.0f, 0.25f, 0.0f));
}

TEST_F(OrbActionEaseTest, EasingASequenceSplitsTheEasedTime) {
    auto seq = std::make_shared<OrbSequence>(Rec(1.0f, "a"), Rec(1.0f, "b"));
    OrbActionExtension::RunAction(Make("obj"), std::make_shared<OrbEaseIn>(seq, 2.0f));
    // The sequence lasts 2 s, so these frames are at 0, 1/4, 1/2 and 3/4 of it, and squaring gives
    // the times below. In the last frame a must get its 1 and its stop before b is started.
    Step(4, 0.5f);
    // Sequence time 0, 1/16, 1/4, 9/16: a sees 0, 1/8, 1/2, then completes; b gets (9/16 - 1/2) * 2.
    EXPECT_THAT(journal->lines,
                ElementsAre("a:start", "a:update:0.000000", "a:update:0.125000", "a:update:0.500000",
                            "a:update:1.000000", "a:stop", "b:start", "b:update:0.125000"));
}

}  // namespace
}  // namespace actions_test
