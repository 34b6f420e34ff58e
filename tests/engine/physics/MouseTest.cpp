// Pointer presses on colliders through the main camera, frame by frame, driven by a scripted device.
#include <gmock/gmock.h>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/Input.h"
#include "engine/platform/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Replays scripted pointer input against colliders and compares the callbacks they get, frame by
// frame. A ScriptedInput is filled with events by frame number before stepping. As the frames run,
// Clickable components on the hit objects write to one shared log, which the test takes and
// compares in order. Components have no link to the fixture, so the log is reached through this
// global pointer. It is used without a null check and must be set while a Clickable can receive
// calls.
std::vector<std::string>* g_log = nullptr;

class Clickable : public Component, public MouseCallbacks {
public:
    // An entry reads like "Button:Down@3": object name, callback, frame. The frame number lets one
    // list check both the order and the timing.
    void Note(const char* what) {
        g_log->push_back(name() + ":" + what + "@" + std::to_string(Time::frameCount()));
    }
    void OnMouseDown() override { Note("Down"); }
    void OnMouseDrag() override { Note("Drag"); }
    void OnMouseUp() override { Note("Up"); }
    void OnMouseUpAsButton() override { Note("UpAsButton"); }
    void OnMouseEnter() override { Note("Enter"); }
    void OnMouseExit() override { Note("Exit"); }
};

// The screen is 540 x 960 and the orthographic camera shows 10 units of height: 96 pixels a unit, the
// world origin at the screen's centre (270, 480).
class MouseTest : public test::EngineFixture {
protected:
    void SetUp() override {
        g_log = &log;
        EngineFixture::SetUp();
        RegisterPhysicsTypes();
        auto cam = Make("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();
    }
    // The pointer is cleared after the base TearDown, so a callback that came while the scene is
    // taken down would still find a log.
    void TearDown() override {
        EngineFixture::TearDown();
        g_log = nullptr;
    }
    // Hands over the entries and leaves the log empty, so a later call sees just what came since.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    std::vector<std::string> log;
};

TEST_F(MouseTest, AClickOnA2DColliderIsDownThenUpAsButton) {
    auto button = Make("Button");
    button->AddComponent<BoxCollider2D>()->size = {2, 2};
    button->AddComponent<Clickable>();
    ScriptedInput script;
    script.PointerMove(1, {270, 480});
    script.Click(3, {270, 480});
    Step(5);
    // The release is noted one frame after the press, and Up comes before UpAsButton within that
    // frame.
    EXPECT_THAT(Take(), ElementsAre("Button:Enter@1", "Button:Down@3", "Button:Up@4", "Button:UpAsButton@4"));
}

// The press stays with the collider that took it: Drag and Up keep coming after Exit. UpAsButton
// is left out because the pointer is released at 500, about 2.4 units right of centre, while the
// crate reaches 1 unit.
TEST_F(MouseTest, ADragOffTheColliderStillEndsWithUpButNotAsButton) {
    auto box = Make("Crate");
    box->transform()->SetPosition({0, 0, 2});
    box->AddComponent<BoxCollider>()->size = {2, 2, 2};
    box->AddComponent<Clickable>();
    ScriptedInput script;
    script.Drag(2, {270, 480}, {500, 480}, 2);  // down at 2, moves at 3 and 4 (off the crate), up at 5
    Step(6);
    EXPECT_THAT(Take(), ElementsAre("Crate:Enter@2", "Crate:Down@2", "Crate:Exit@3", "Crate:Drag@3",
                                    "Crate:Drag@4", "Crate:Up@5"));
}

// The camera sits at z -10, so the smaller z is nearer. While "Front" covers "Back", the back one
// gets no call at all, not even Enter. When the pointer moves across, Exit of the old object comes
// before Enter of the new one in the same frame.
TEST_F(MouseTest, TheNearestColliderTakesThePress) {
    auto back = Make("Back");
    back->transform()->SetPosition({0, 0, 5});
    back->AddComponent<BoxCollider2D>()->size = {4, 4};
    back->AddComponent<Clickable>();
    auto front = Make("Front");
    front->transform()->SetPosition({0, 0, 1});
    front->AddComponent<BoxCollider2D>();
    front->AddComponent<Clickable>();
    ScriptedInput script;
    script.Click(1, {270, 480});
    script.Click(3, {270 + 150, 480});  // 1.6 units right: only the back one is there
    Step(4);
    EXPECT_THAT(Take(),
                ElementsAre("Front:Enter@1", "Front:Down@1", "Front:Up@2", "Front:UpAsButton@2",
                            "Front:Exit@3", "Back:Enter@3", "Back:Down@3", "Back:Up@4", "Back:UpAsButton@4"));
    // The camera's ray also answers queries.
    RaycastHit hit;
    EXPECT_FALSE(
        Physics::Raycast(Camera::main()->ScreenPointToRay({270, 480, 0}), hit));  // only 2D colliders here
}

}  // namespace
