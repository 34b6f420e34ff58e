// Pointer tests against a real camera, a 2D collider and scripted pointer input.
#include <gtest/gtest.h>

#include "engine/physics/Collider2D.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputEvent.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "orbkit/utils/EventUtil.h"
#include "tests/support/EngineFixture.h"

namespace {

using OrbKit::Utils::EventUtil;

class EventUtilTest : public test::EngineFixture {};

TEST_F(EventUtilTest, MouseOverA2DColliderOfTheObject) {
    EXPECT_FALSE(EventUtil::CheckMouseHit2D(Make("early")));  // no main camera yet
    auto cam = Make("Main Camera");
    cam->SetTag("MainCamera");
    // The camera looks from z -10 along the line through the origin, so the middle of the screen
    // falls on the coin.
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();
    auto coin = Make("coin");
    coin->AddComponent<engine::BoxCollider2D>();
    auto other = Make("other");
    // Three units aside, this collider is clear of the pointer, which shows that the answer
    // depends on the object asked about.
    other->transform()->SetPosition({3, 0, 0});
    other->AddComponent<engine::BoxCollider2D>();
    engine::Input::EnsureInstalled();
    const engine::Vector2 centre(engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f);
    // A queued event takes effect when a frame runs, so the Step has to come before the checks.
    engine::Input::Queue(engine::InputEvent::PointerMove(centre));
    Step();
    EXPECT_TRUE(EventUtil::CheckMouseHit2D(coin));
    EXPECT_FALSE(EventUtil::CheckMouseHit2D(other));
    // No event system exists here, and a pointer over a collider does not count as one over the
    // interface.
    EXPECT_FALSE(EventUtil::IsPointerOverEventSystem());
}

}  // namespace
