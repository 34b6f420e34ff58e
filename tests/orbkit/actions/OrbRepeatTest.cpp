// Repeats: cycle boundaries, instant inner actions, and the endless repeat's overshoot.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "orbkit/actions/OrbCallFunc.h"
#include "orbkit/actions/OrbRepeat.h"
#include "orbkit/actions/OrbRepeatForever.h"
#include "tests/orbkit/actions/ActionTestSupport.h"

namespace actions_test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;

class OrbRepeatTest : public ActionFixture {};

MATCHER(NearlyEqual, "") {
    return std::abs(std::get<0>(arg) - std::get<1>(arg)) < 1e-6f;
}

TEST_F(OrbRepeatTest, ACycleBoundaryGivesTheRepeatsTimeSinceTheBoundaryThenTheInnerTime) {
    auto obj = Make("obj");
    auto repeat = std::make_shared<OrbRepeat>(Rec(1.0f), 3);
    EXPECT_FLOAT_EQ(repeat->Duration(), 3.0f);
    OrbActionExtension::RunAction(obj, repeat);
    Step(13, 0.25f);
    // 12 frames after the first: 3 s. The step after each boundary gets (t - cycle start); then the inner
    // time (3 t) mod 1 again.
    std::vector<float> expected{
        0.0f, 0.25f,        0.5f, 0.75f, 1.0f / 3.0f,  // t = 1/3 is not past the boundary
        1.0f, 1.0f / 12.0f, 0.5f, 0.75f, 1.0f / 3.0f, 1.0f, 1.0f / 12.0f, 0.5f, 0.75f, 1.0f};
    EXPECT_THAT(journal->updates, Pointwise(NearlyEqual(), expected));
    EXPECT_EQ(journal->starts, 3);
    // Every cycle is stopped; the last twice (by the repeat's last update and by its own Stop).
    EXPECT_EQ(journal->stops, 4);
    EXPECT_EQ(Running(obj), 0);
}

TEST_F(OrbRepeatTest, HalfSecondStepsGiveOneSixthAfterTheFirstBoundary) {
    OrbActionExtension::RunAction(Make("obj"), std::make_shared<OrbRepeat>(Rec(1.0f), 3));
    Step(4, 0.5f);
    EXPECT_THAT(journal->updates,
                Pointwise(NearlyEqual(), std::vector<float>{0.0f, 0.5f, 1.0f / 3.0f, 1.0f, 1.0f / 6.0f}));
}

struct InstantCase {
    uint32_t times;
    int created;  // what acts when its state is made (show, hide, toggle, place)
    int called;   // what acts in its state's first update (callbacks)
};

class RepeatOfInstantTest : public ActionFixture, public ::testing::WithParamInterface<InstantCase> {};

TEST_P(RepeatOfInstantTest, CountsCreationsAndCallbacks) {
    const InstantCase& c = GetParam();
    auto counting = std::make_shared<CountingInstant>();
    int calls = 0;
    auto call = std::make_shared<OrbCallFunc>([&] { ++calls; });
    auto obj = Make("obj");
    OrbActionExtension::Repeat(obj, c.times, OrbFiniteTimeActionPtr(counting));
    OrbActionExtension::Repeat(obj, c.times, OrbFiniteTimeActionPtr(call));
    Step(4);
    EXPECT_EQ(counting->created, c.created);
    EXPECT_EQ(calls, c.called);
    EXPECT_EQ(Running(obj), 0);
}

INSTANTIATE_TEST_SUITE_P(Times, RepeatOfInstantTest,
                         ::testing::Values(InstantCase{1, 1, 1}, InstantCase{2, 2, 1}, InstantCase{3, 3, 2},
                                           InstantCase{4, 4, 3}, InstantCase{5, 5, 4}));

TEST_F(OrbRepeatTest, ReverseKeepsTheStoredCountAndZeroTimesIsRefused) {
    auto instant = std::make_shared<OrbRepeat>(std::make_shared<CountingInstant>(), 3);
    EXPECT_EQ(instant->Times, 2u);
    auto back = std::dynamic_pointer_cast<OrbRepeat>(instant->Reverse());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Times, 1u);  // 2 given, an instant inner action again
    EXPECT_THROW(OrbRepeat(Rec(1.0f), 0), OrbArgumentError);
}

TEST_F(OrbRepeatTest, RepeatForeverCarriesTheOvershootIntoTheNextCycle) {
    auto obj = Make("obj");
    OrbActionExtension::RunAction(obj, std::make_shared<OrbRepeatForever>(Rec(1.0f)));
    Step(3, 0.6f);
    EXPECT_EQ(journal->starts, 2);
    EXPECT_EQ(journal->stops, 0);  // the finished cycle is not stopped
    ASSERT_EQ(journal->updates.size(), 5u);
    EXPECT_THAT(std::vector<float>(journal->updates.begin(), journal->updates.begin() + 4),
                ElementsAre(0.0f, FloatNear(0.6f, 1e-6f), 1.0f, 0.0f));
    EXPECT_NEAR(journal->updates[4], 0.2f, 1e-6f);
    Step(100, 0.6f);
    EXPECT_EQ(Running(obj), 1);
}

}  // namespace
}  // namespace actions_test
