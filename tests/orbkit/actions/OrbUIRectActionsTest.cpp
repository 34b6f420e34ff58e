/*
 * Runs the anchored-position and size actions on an object with a RectTransform and on one
 * without. Each test builds its object with Make, starts actions through OrbActionExtension and
 * moves time on with Step before it reads the rectangle, the log or the number of running actions.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "orbkit/actions/OrbUIRectActions.h"
#include "tests/orbkit/actions/ActionTestSupport.h"

namespace actions_test {
namespace {

using engine::Vector2;

class OrbUIRectActionsTest : public ActionFixture {};

TEST_F(OrbUIRectActionsTest, MovesAndResizesTheRectangleFromWhereItStarts) {
    auto panel = Make("panel");
    auto rect = panel->AddComponent<engine::RectTransform>();
    rect->SetAnchoredPosition({10, 0});
    rect->SetSizeDelta({100, 50});
    OrbActionExtension::RunAction(panel,
                                  std::make_shared<OrbUIAnchorPositionChangeTo>(1.0f, Vector2(30, -20)));
    OrbActionExtension::RunAction(panel, std::make_shared<OrbUISizeChangeTo>(1.0f, Vector2(200, 150)));
    // Two steps of 0.5 s leave the one-second actions only halfway, so the first step adds no
    // elapsed time: x is 10 + (30 - 10) * 0.5 = 20 and the width is 100 + (200 - 100) * 0.5 = 150.
    Step(2, 0.5f);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(20, -10));
    EXPECT_EQ(rect->sizeDelta(), Vector2(150, 100));
    Step(1, 0.5f);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(30, -20));
    EXPECT_EQ(rect->sizeDelta(), Vector2(200, 150));
}

TEST_F(OrbUIRectActionsTest, WithoutARectangleNothingHappensAndThereIsNoReverse) {
    auto plain = Make("plain");
    OrbActionExtension::RunAction(plain, std::make_shared<OrbUISizeChangeTo>(0.5f, Vector2(1, 1)));
    Step(3, 0.25f);
    EXPECT_EQ(Running(plain), 0);
    EXPECT_FALSE(std::make_shared<OrbUIAnchorPositionChangeTo>(1.0f, Vector2())->Reverse());
    EXPECT_FALSE(std::make_shared<OrbUISizeChangeTo>(1.0f, Vector2())->Reverse());
    EXPECT_EQ(CountLogged("not support"), 2);
}

}  // namespace
}  // namespace actions_test
