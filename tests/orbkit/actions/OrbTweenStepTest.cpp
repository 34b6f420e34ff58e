// The manager steps a target's first eased or plain move to a point or scale from its own entry. These tests
// hold that path to the states' own code: the same positions bit for bit on every frame, the same finishing
// frame, and the timing handed back to the state whenever it is looked at or leaves the first place.
#include <functional>
#include <ostream>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "orbkit/actions/OrbEaseActions.h"
#include "orbkit/actions/OrbEaseMath.h"
#include "orbkit/actions/OrbMoveBy.h"
#include "orbkit/actions/OrbScaleTo.h"
#include "tests/orbkit/actions/ActionTestSupport.h"

namespace actions_test {
namespace {

using engine::Vector3;

struct TweenCase {
    const char* name;
    std::function<OrbFiniteTimeActionPtr()> make;
    bool world;
};

void PrintTo(const TweenCase& c, std::ostream* os) {
    *os << c.name;
}

class TweenStepTest : public ActionFixture, public ::testing::WithParamInterface<TweenCase> {};

// Uneven frame times, with one long frame: the first is never counted, the clamp holds at the end.
const float kFrames[] = {0.016f, 0.02f, 0.013f, 0.1f, 0.017f, 0.016f, 0.3f, 0.016f, 0.016f};

TEST_P(TweenStepTest, TheManagerMovesTheTargetExactlyAsTheStateWould) {
    const TweenCase& c = GetParam();
    // Under a moved and scaled parent, so that world and local positions differ.
    auto parent = Make("parent");
    parent->transform()->SetLocalPosition(Vector3(3, -2, 1));
    parent->transform()->SetLocalScale(Vector3(2, 2, 2));
    auto viaManager = Make("manager", parent->transform());
    auto byHand = Make("hand", parent->transform());
    viaManager->transform()->SetLocalPosition(Vector3(1, 1, 0));
    byHand->transform()->SetLocalPosition(Vector3(1, 1, 0));
    viaManager->transform()->SetLocalScale(Vector3(2, 1, 0.5f));
    byHand->transform()->SetLocalScale(Vector3(2, 1, 0.5f));

    auto action = c.make();
    auto filed = OrbActionExtension::RunAction(viaManager, action);
    auto reference = action->StartFinite(byHand);
    for (float dt : kFrames) {
        Manager()->Tick(dt);
        reference->Step(dt);
        const auto got =
            c.world ? viaManager->transform()->position() : viaManager->transform()->localPosition();
        const auto want = c.world ? byHand->transform()->position() : byHand->transform()->localPosition();
        EXPECT_TRUE(got.Exactly(want)) << c.name << " at dt " << dt;
        EXPECT_TRUE(viaManager->transform()->localScale().Exactly(byHand->transform()->localScale()))
            << c.name << " at dt " << dt;
        EXPECT_EQ(Running(viaManager), reference->IsDone() ? 0 : 1) << c.name;
        if (reference->IsDone()) break;
    }
    EXPECT_TRUE(reference->IsDone()) << c.name;
    // Handed back when it finished.
    EXPECT_EQ(std::static_pointer_cast<OrbFiniteTimeActionState>(filed)->Elapsed, reference->Elapsed);
}

OrbFiniteTimeActionPtr MoveTo(bool world) {
    return std::make_shared<OrbMoveTo>(0.4f, Vector3(10, 5, -2), world);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, TweenStepTest,
    ::testing::Values(
        TweenCase{"local", [] { return MoveTo(false); }, false},
        TweenCase{"world", [] { return MoveTo(true); }, true},
        TweenCase{"sine", [] { return std::make_shared<OrbEaseSineInOut>(MoveTo(false)); }, false},
        // Overshoots past the end before settling.
        TweenCase{"back", [] { return std::make_shared<OrbEaseBackOut>(MoveTo(true)); }, true},
        // Stops short of the end.
        TweenCase{"expo", [] { return std::make_shared<OrbEaseExponentialIn>(MoveTo(false)); }, false},
        TweenCase{"plain ease", [] { return std::make_shared<OrbActionEase>(MoveTo(false)); }, false},
        TweenCase{"scale", [] { return std::make_shared<OrbScaleTo>(0.4f, 3.0f); }, false},
        TweenCase{"bounce scale by",
                  [] {
                      return std::make_shared<OrbEaseBounceOut>(
                          std::make_shared<OrbScaleBy>(0.4f, 0.5f, 2.0f, 1.0f));
                  },
                  false},
        // Not a tween: an ease inside an ease is stepped through the states.
        TweenCase{
            "nested",
            [] { return std::make_shared<OrbEaseQuadIn>(std::make_shared<OrbEaseSineOut>(MoveTo(false))); },
            false}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

class TweenTimingTest : public ActionFixture {};

TEST_F(TweenTimingTest, TimingFollowsAStateThatMovesIntoAndOutOfTheFirstPlace) {
    auto obj = Make("obj");
    auto first = std::make_shared<OrbEaseSineIn>(std::make_shared<OrbMoveTo>(10.0f, Vector3(1, 0, 0), false));
    first->Tag = 1;
    auto second =
        std::make_shared<OrbEaseSineIn>(std::make_shared<OrbMoveTo>(10.0f, Vector3(0, 1, 0), false));
    second->Tag = 2;
    auto firstState = OrbActionExtension::RunAction(obj, first);
    auto secondState = OrbActionExtension::RunAction(obj, second);
    auto elapsed = [](const OrbActionStatePtr& s) {
        return std::static_pointer_cast<OrbFiniteTimeActionState>(s)->Elapsed;
    };
    Manager()->Tick(0.5f);  // the first frame is not counted
    Manager()->Tick(0.25f);
    // Looked up: the timing is the state's.
    EXPECT_EQ(elapsed(Manager()->GetActionState(1, obj)), 0.25f);
    EXPECT_EQ(elapsed(secondState), 0.25f);
    Manager()->Tick(0.25f);
    OrbActionExtension::StopAction(obj, 1);
    EXPECT_EQ(elapsed(firstState), 0.5f);
    // The second state is first now and goes on from its own time.
    Manager()->Tick(0.5f);
    EXPECT_EQ(elapsed(Manager()->GetActionState(2, obj)), 1.0f);
    const float t = OrbEaseMath::SineIn(1.0f / 10.0f);
    EXPECT_TRUE(obj->transform()->localPosition().Exactly(Vector3(0, 0, 0) + Vector3(0, 1, 0) * t));
    OrbActionExtension::StopAllActions(obj);
    EXPECT_EQ(elapsed(secondState), 1.0f);
}

TEST_F(TweenTimingTest, ADestroyedTargetIsLeftAloneAndDropped) {
    auto obj = Make("obj");
    OrbActionExtension::RunAction(obj, std::make_shared<OrbEaseSineInOut>(MoveTo(false)));
    Step(2);
    engine::Object::Destroy(obj);
    Step(2);
    EXPECT_EQ(Manager()->TargetCount(), 0u);
}

}  // namespace
}  // namespace actions_test
