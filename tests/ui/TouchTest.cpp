// Touch helpers for world objects under a real camera and real pointer input: the touch simulator's phases
// and long press, touch receivers, the close-on-release component and the two-image cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Cursor.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/ui/UIKitFixture.h"
#include "ui/BGResize.h"
#include "ui/BeTouchContoller.h"
#include "ui/CloseTouch.h"
#include "ui/CursorCtrl.h"
#include "ui/TouchSimulator.h"

namespace {

using engine::Vector2;
using OrbKit::TouchPhase;

// Stands in for a game object that reacts to touches: it keeps each point it is handed, so a test
// can check both how often it was called and where. It has no collider and relies on a controller
// to pass the press on.
class Lamp : public engine::Component, public ITouchReciver {
public:
    std::vector<engine::Vector3> touched;
    void BeTouched(engine::Vector3 pos) override { touched.push_back(pos); }
};

class TouchTest : public uikittest::UIKitFixture {
protected:
    // The camera maps screen pixel (270 + 100 x, 480 + 100 y) to world (x, y); the pad covers world
    // -0.5..0.5, that is screen 220..320 x 430..530.
    void SetUp() override {
        UIKitFixture::SetUp();
        auto cam = Make("Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        // Half of the 960 pixel screen height over 4.8 units makes 100 pixels a unit, which the
        // pixel and world numbers in these tests depend on.
        cam->AddComponent<engine::Camera>()->orthographicSize = 4.8f;
        pad = Make("Pad");
        pad->AddComponent<engine::BoxCollider2D>();
    }
    engine::Ref<engine::GameObject> pad;
    std::vector<std::string> seen;
    // Turns each callback into a line of text in seen, so one comparison checks the kind, order,
    // number and position of events. The handlers hold a pointer to the fixture and write to its
    // list. Two decimals hide rounding in the conversion from pixels to world units.
    void Record(engine::Ref<OrbKit::TouchSimulator> sim) {
        auto note = [this](const char* what) {
            return [this, what](Vector2 p) {
                char text[64];
                std::snprintf(text, sizeof text, "%s %.2f %.2f", what, static_cast<double>(p.x),
                              static_cast<double>(p.y));
                seen.emplace_back(text);
            };
        };
        sim->RegisterEventHandler(note("began"), note("moved"), note("ended"), note("long"));
    }
};

TEST_F(TouchTest, PressRestMoveAndReleaseOnTheObject) {
    auto sim = pad->AddComponent<OrbKit::TouchSimulator>();
    Record(sim);
    EXPECT_EQ(sim->phase(), TouchPhase::Canceled);
    Script()
        .PointerDown(1, {270, 480})
        .PointerMove(60, {280, 480})
        .PointerMove(61, {290, 490})
        .PointerMove(62, {300, 490})
        .PointerUp(63, {300, 490});
    Step(1);
    EXPECT_EQ(sim->phase(), TouchPhase::Began);
    Step(36);  // at rest from frame 2: 0.6 s have passed at frame 38
    EXPECT_EQ(seen, (std::vector<std::string>{"began 0.00 0.00"}));
    EXPECT_EQ(sim->phase(), TouchPhase::Stationary);
    // Frame 38, the first on which the rest has lasted 0.6 s; at 60 frames a second that is 36
    // frames after frame 2.
    Step(1);
    EXPECT_EQ(seen.back(), "long 0.00 0.00");
    Step(21);  // still at rest: no second long press
    EXPECT_EQ(seen.size(), 2u);
    // Frames 60 to 63 bring the three moves and the release. Pixel (280, 480) is world (0.10,
    // 0.00), and the release is reported at the last point, (300, 490), as (0.30, 0.10).
    Step(4);
    EXPECT_EQ(seen, (std::vector<std::string>{"began 0.00 0.00", "long 0.00 0.00", "moved 0.10 0.00",
                                              "moved 0.20 0.10", "moved 0.30 0.10", "ended 0.30 0.10"}));
    EXPECT_EQ(sim->phase(), TouchPhase::Ended);
}

// The pad ends at pixel 320, so 310 is still on it, at world 0.40, and 400 is off it. The end
// therefore reports 0.40 and not the point outside, and the later return and release add nothing.
TEST_F(TouchTest, LeavingTheColliderWhileHeldEndsOnceWithTheLastPointInside) {
    auto sim = pad->AddComponent<OrbKit::TouchSimulator>();
    Record(sim);
    Script()
        .PointerDown(1, {270, 480})
        .PointerMove(3, {310, 480})
        .PointerMove(5, {400, 480})
        .PointerMove(7, {300, 480})  // back on it, still held: nothing until a new press
        .PointerUp(9, {300, 480})
        .PointerDown(11, {280, 480});
    // Stops after the release on frame 9 and before the new press on frame 11, so the list holds
    // the first press alone.
    Step(10);
    EXPECT_EQ(seen, (std::vector<std::string>{"began 0.00 0.00", "moved 0.40 0.00", "ended 0.40 0.00"}));
    EXPECT_TRUE(Logged("TouchSimulator::OnMouseExit: Force end touching."));
    // A forced end leaves the phase at Canceled, while an ordinary release leaves it at Ended.
    EXPECT_EQ(sim->phase(), TouchPhase::Canceled);
    Step(2);
    EXPECT_EQ(seen.back(), "began 0.10 0.00");
}

TEST_F(TouchTest, WarnsWithoutAColliderAndGoesOn) {
    auto sim = Make("Bare")->AddComponent<OrbKit::TouchSimulator>();
    // Checked before a frame is stepped: the warning comes as the component is added.
    EXPECT_TRUE(Logged("TouchSimulator:: No collider 2d component."));
    Step(2);
    EXPECT_EQ(sim->phase(), TouchPhase::Canceled);
}

TEST_F(TouchTest, TouchControllersPassAPressOnTheirColliderUnlessUIIsOverIt) {
    auto lamp = Make("Lamp")->AddComponent<Lamp>();
    auto plain = Make("Plain")->AddComponent<engine::BoxCollider2D>();  // no receiver
    // The pad is off while the list is filled, because the controller sorts out its receivers when
    // it is switched on. Lamp implements the interface and is kept; the plain collider does not,
    // so it is logged by name and left out.
    pad->SetActive(false);
    auto block = pad->AddComponent<BlockTouchController>();
    block->reciverObjects = {engine::Ref<engine::Component>(lamp.get()),
                             engine::Ref<engine::Component>(plain.get())};
    auto events = pad->AddComponent<TouchEventsContorller>();
    int raised = 0;
    events->actions.Add([&] { ++raised; });
    pad->SetActive(true);
    EXPECT_TRUE(Logged("Plain don't have reciver interface"));
    EXPECT_EQ(block->recivers.size(), 1u);

    // Pixel 310 is 40 to the right of the centre, which is world x 0.4. The press lands on the
    // next frame and the release a frame later, so three frames cover both.
    ClickAt({320 - 10, 480});
    Step(3);
    ASSERT_EQ(lamp->touched.size(), 1u);
    EXPECT_NEAR(lamp->touched[0].x, 0.4f, 1e-4f);
    EXPECT_EQ(raised, 1);
    // The panel spans pixels 200 to 400 across and 400 to 600 up, which covers the whole pad. Both
    // counts must stay at 1 after the second click.
    Widget("Over", 200, 400, 200, 200);  // a UI panel over the pad takes the press
    ClickAt({270, 480});
    Step(3);
    EXPECT_EQ(lamp->touched.size(), 1u);
    EXPECT_EQ(raised, 1);
}

TEST_F(TouchTest, APressOnTheBackgroundIsReportedUnlessUIIsOverIt) {
    pad->AddComponent<engine::SpriteRenderer>();
    auto bg = pad->AddComponent<BGResize>();
    int pressed = 0;
    bg->OnMouseDownEvent.Add([&] { ++pressed; });
    // (300, 500) is 30 and 20 pixels from the centre, so the recorded point is (0.3, 0.2).
    ClickAt({300, 500});
    Step(3);
    EXPECT_EQ(pressed, 1);
    EXPECT_NEAR(bg->touchPos.x, 0.3f, 1e-4f);
    EXPECT_NEAR(bg->touchPos.y, 0.2f, 1e-4f);
    Widget("Over", 200, 400, 200, 200);
    ClickAt({300, 500});
    Step(3);
    EXPECT_EQ(pressed, 1);
    EXPECT_NEAR(bg->touchPos.x, 0.3f, 1e-4f);  // still recorded
}

TEST_F(TouchTest, CloseTouchRaisesOnReleaseOfAPressThatBeganOnIt) {
    auto close = pad->AddComponent<CloseTouch>();
    int closed = 0;
    close->closeEvent.Add([&] { ++closed; });
    // The pointer is far off the pad when it is released, yet the event is raised: what counts is
    // where the press began. The second script is the reverse, pressed outside and released on the
    // pad, and must raise nothing.
    Script().PointerDown(1, {270, 480}).PointerMove(2, {500, 100}).PointerUp(3, {500, 100});
    Step(4);
    EXPECT_EQ(closed, 1);
    Script().PointerDown(1, {500, 100}).PointerMove(2, {270, 480}).PointerUp(3, {270, 480});
    Step(4);
    EXPECT_EQ(closed, 1);
}

TEST_F(TouchTest, TheCursorShowsItsPressedImageWhileTheButtonIsHeld) {
    auto cursor = Make("Cursor")->AddComponent<CursorCtrl>();
    // cursora is shown while the button is down and cursorb otherwise. They are separate textures
    // of equal size, so the checks tell them apart by pointer.
    cursor->cursora = std::make_shared<engine::Texture2D>(8, 8);
    cursor->cursorb = std::make_shared<engine::Texture2D>(8, 8);
    Script().PointerDown(2, {10, 10}).PointerUp(4, {10, 10});
    Step(1);
    EXPECT_EQ(engine::Cursor::texture(), cursor->cursorb);
    // The count is taken just before the press. One more after two held frames means the cursor
    // was set once, on the press, and not on each frame.
    const int version = engine::Cursor::version();
    Step(1);
    EXPECT_EQ(engine::Cursor::texture(), cursor->cursora);
    Step(1);
    EXPECT_EQ(engine::Cursor::version(), version + 1);  // held: not set again
    Step(1);
    EXPECT_EQ(engine::Cursor::texture(), cursor->cursorb);
    EXPECT_EQ(engine::Cursor::hotspot(), Vector2(0, 0));
}

}  // namespace
