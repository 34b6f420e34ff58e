// The demo's controls over real frames and real input: number keys, switchers, pointer movers, the
// counting label, the car's gears, and the act library's try-out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/BaseActive.h"
#include "demo/CarControl.h"
#include "demo/ClickMoveTo.h"
#include "demo/FontCounter.h"
#include "demo/KeyBoardControl.h"
#include "demo/TestSpawn.h"
#include "engine/core/Find.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/platform/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "tests/demo/DemoFixture.h"

namespace {

using namespace VIZDemo;
using engine::GameObject;
using engine::KeyCode;
using engine::Ref;
using engine::Vector3;

// Drives the control components as a running game would: a test makes objects, adds a component,
// sets its public fields, then advances frames and checks what changed. Key and pointer events
// come from a ScriptedInput, whose frame numbers count from where the script begins and not from
// the start of the test, so later scripts use frame 1 again. Sixty steps make one second, which is
// how delays become step counts: 0.5 s is 30 steps.
class ControlsTest : public test::DemoFixture {
protected:
    // The index in the returned vector is also the number in the object's name, and the wanted
    // state is set here so that a later switch shows as a change.
    std::vector<Ref<GameObject>> Lamps(int n, bool active) {
        std::vector<Ref<GameObject>> lamps;
        for (int i = 0; i < n; ++i) {
            lamps.push_back(Make("Lamp " + std::to_string(i)));
            lamps.back()->SetActive(active);
        }
        return lamps;
    }
};

TEST_F(ControlsTest, EachNumberKeyRaisesItsEvent) {
    auto keys = Make("Keys")->AddComponent<KeyBoardControl>();
    std::string raised;
    keys->keyCode1.Add([&] { raised += "1"; });
    keys->keyCode2.Add([&] { raised += "2"; });
    keys->keyCode3.Add([&] { raised += "3"; });
    keys->keyCode4.Add([&] { raised += "4"; });
    keys->keyCode5.Add([&] { raised += "5"; });
    // Alpha2 and Alpha3 share the second event, so from there on the key is one ahead of its
    // event: Alpha5 raises "4". The empty text for Alpha6 means that nothing may be raised.
    const struct {
        KeyCode key;
        const char* event;
    } cases[] = {{KeyCode::Alpha1, "1"}, {KeyCode::Alpha2, "2"}, {KeyCode::Alpha3, "2"},
                 {KeyCode::Alpha4, "3"}, {KeyCode::Alpha5, "4"}, {KeyCode::Alpha6, ""}};
    for (const auto& c : cases) {
        // Cleared per case because the handlers append: a leftover would turn an expected "2" into
        // "12".
        raised.clear();
        engine::ScriptedInput input;
        input.Key(1, c.key);
        Step(3);
        EXPECT_EQ(raised, c.event) << static_cast<int>(c.key);
    }
    // Two keys in one frame: the first that matches, once.
    raised.clear();
    engine::ScriptedInput both;
    // Alpha4 is scripted first and still loses, so the order in which the component tests its keys
    // decides, not the order of the events.
    both.Key(1, KeyCode::Alpha4).Key(1, KeyCode::Alpha1);
    Step(3);
    EXPECT_EQ(raised, "1");
    keys->DebugTest();
    EXPECT_TRUE(Logged("Testtt"));
}

TEST_F(ControlsTest, OneByOneSwitchesEachGroupAfterItsDelayToTheSameStateEveryCall) {
    auto lamps = Lamps(3, true);
    auto switcher = Make("Switcher")->AddComponent<ActiveOneByOne>();
    // An entry is its objects, a flag and a delay in seconds. The flag names the state to leave:
    // true switches the objects off. The first group has no delay and changes within one step,
    // while lamp 2 waits 0.5 s, so it is still on after that step and off 30 steps later.
    switcher->activeObjectArray = {{{lamps[0], lamps[1]}, true, 0}, {{lamps[2]}, true, 0.5f}};
    switcher->VIZStartDo();
    Step();
    EXPECT_FALSE(lamps[0]->activeSelf());
    EXPECT_FALSE(lamps[1]->activeSelf());
    EXPECT_TRUE(lamps[2]->activeSelf());
    Step(30);
    EXPECT_FALSE(lamps[2]->activeSelf());
    switcher->VIZStartDo();  // the flags are kept: off again, not back on
    // Longer than the 30 steps of the second group's delay, so a wrong switch back on would have
    // happened before the check.
    Step(40);
    for (const auto& l : lamps) EXPECT_FALSE(l->activeSelf());
}

TEST_F(ControlsTest, SequencesSwitchOneEntryPerCallInTurnAndWrap) {
    auto lamps = Lamps(2, true);
    auto seq = Make("Seq")->AddComponent<ActiveSequences>();
    // As above, the flag is the state to leave: true turns lamp 0 off and false turns lamp 1 on.
    // No step is needed between call and check, because the switch happens inside the call.
    seq->activeObjectArray = {{lamps[0], true}, {lamps[1], false}};
    seq->VIZStartDo();
    EXPECT_FALSE(lamps[0]->activeSelf());
    EXPECT_EQ(seq->index, 1);
    seq->VIZStartDo();
    EXPECT_TRUE(lamps[1]->activeSelf());
    EXPECT_EQ(seq->index, 0);
    // Put back on by hand, so that the third call, which has wrapped to entry 0, has something to
    // switch off.
    lamps[0]->SetActive(true);
    seq->VIZStartDo();
    EXPECT_FALSE(lamps[0]->activeSelf());
}

TEST_F(ControlsTest, TheSwitcherAppliesItsFlagWhenMadeAndFlipsItOnEachCall) {
    auto lamps = Lamps(2, true);
    auto holder = Make("Switch");
    // Inactive while the component is added, so that objectList is filled before the switcher
    // wakes. On an active object the flag would be applied to a list that is still empty.
    holder->SetActive(false);
    auto sw = holder->AddComponent<ActiveSwitcher>();
    sw->objectList = lamps;
    holder->SetActive(true);  // made: gbActive (false) applied
    for (const auto& l : lamps) EXPECT_FALSE(l->activeSelf());
    sw->VIZStartDo();
    for (const auto& l : lamps) EXPECT_TRUE(l->activeSelf());
    // Called by name, as a key binding in a scene does.
    EXPECT_EQ(holder->SendMessage("VIZStartDo"), 1);
    // The third state in a row: off when made, on after the direct call, off again by name.
    EXPECT_FALSE(lamps[0]->activeSelf());
}

TEST_F(ControlsTest, AClickOnTheGroundMovesTheObjectThereAtTheGroundsHeight) {
    auto camera = Make("Camera");
    camera->SetTag("MainCamera");
    camera->transform()->SetPosition({0, 20, 0});
    camera->transform()->SetEulerAngles({90, 0, 0});
    // The camera looks straight down, so the screen shows the x-z plane. A half height of 8 gives
    // 16 units over 960 pixels, hence 60 pixels a unit.
    camera->AddComponent<engine::Camera>()->orthographicSize = 8;
    auto ground = Make("Ground");
    ground->transform()->SetPosition({0, 0.5f, 0});
    // The box's top is at 0.5 + 0.1 = 0.6, so the height of 0.5 expected below tells the object's
    // own position from the point the ray hits.
    ground->AddComponent<engine::BoxCollider>()->size = {20, 0.2f, 20};
    auto player = Make("Player");
    auto click = ground->AddComponent<ClickMoveTo>();
    click->movedObject = player;
    auto press = Make("Press Ground");  // a second ground far away, moving while held
    press->transform()->SetPosition({100, 0, 0});
    Step();
    EXPECT_EQ(click->newPosition, Vector3(0, 0.5f, 0));
    // 60 pixels a unit; the screen's middle (270, 480) is the camera's x-z position.
    engine::ScriptedInput input;
    // (390 - 270) / 60 = 2 to the right and (600 - 480) / 60 = 2 up the screen, which is +z in the
    // world.
    input.Click(1, {390, 600});
    Step(3);
    EXPECT_NEAR(player->transform()->position().x, 2, 1e-3);
    EXPECT_NEAR(player->transform()->position().y, 0.5f, 1e-4);  // the ground object's height
    EXPECT_NEAR(player->transform()->position().z, 2, 1e-3);

    auto drag = ground->AddComponent<PressingMoveTo>();
    drag->movedObject = player;
    engine::ScriptedInput dragging;
    // Ends at (150 - 270) / 60 = -2. The player starts from x = 2, so a negative x while the
    // pointer is still held shows that it follows before the release.
    dragging.Drag(1, {270, 480}, {150, 480}, 4);
    Step(4);
    EXPECT_TRUE(drag->isPressing);
    EXPECT_LT(player->transform()->position().x, 0);
    Step(4);
    EXPECT_FALSE(drag->isPressing);
    EXPECT_NEAR(player->transform()->position().x, -2, 1e-3);
}

TEST_F(ControlsTest, TheCounterCountsUpToItsEndAndShowsTheMultipliedWholeNumber) {
    auto label = Make("Score")->AddComponent<engine::Text>();
    auto counter = label->gameObject()->AddComponent<FontCounter>();
    counter->To = 10;
    // Added per frame, not per second: one step gives 3.5, shown as 35, and three give 10.5, shown
    // as 105. The frame after that sets the value to To, shown as 100.
    counter->speed = 3.5f;
    counter->multipler = 10;
    Step();
    EXPECT_EQ(label->text, "35");
    Step(2);
    EXPECT_EQ(label->text, "105");  // 10.5: one step past the end
    Step();
    EXPECT_EQ(label->text, "100");
}

TEST_F(ControlsTest, GearsFollowTheEngineSpeed) {
    // A gear is an index into this list, tallest ratio first. A candidate is judged by wheel speed
    // times ratio: in the third case gear 2 would give 600 x 1 = 600, below the minimum of 1000,
    // so gear 1 with 1200 wins.
    const std::vector<float> ratios = {4, 2, 1};
    const struct {
        int gear;
        float engineRpm, frontLeftRpm;
        int expected;
    } cases[] = {
        {0, 3200, 800, 1},   // over the maximum: the first gear that brings it under (800 x 2 < 3000)
        {0, 0, 0, 0},        // standing: nothing fits, the gear stays
        {0, 2000, 600, 1},   // under the maximum: the highest gear still above the minimum (600 x 2 > 1000)
        {2, 600, 400, 0},    // too slow for the high gears: down to the one that keeps 1000 (400 x 4)
        {1, 3000, 2000, 2},  // at the maximum both rules apply: down to gear 2 (2000 x 1), which stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(Car::CarControl::ShiftGears(c.gear, c.engineRpm, c.frontLeftRpm, ratios, 1000, 3000),
                  c.expected)
            << c.gear << " " << c.engineRpm << " " << c.frontLeftRpm;
}

TEST_F(ControlsTest, TheCarShiftsUpAsItGathersSpeed) {
    ASSERT_TRUE(engine::SceneManager::LoadScenePath("scenes/Car"));
    Step();
    auto car = engine::FindObjectOfType<Car::CarControl>();
    ASSERT_TRUE(car);
    engine::ScriptedInput input;
    // No release follows, so the throttle stays down for the whole run.
    input.KeyDown(1, KeyCode::UpArrow);
    std::vector<int> gears;
    for (int i = 0; i < 400; ++i) {
        Step();
        // Stores a gear only when it differs from the last one stored. The list is therefore the
        // history of shifts, and a single shift down anywhere in the run fails the strictly rising
        // check below.
        if (gears.empty() || gears.back() != car->CurrentGear) gears.push_back(car->CurrentGear);
    }
    EXPECT_GT(car->transform()->position().z, 10);
    ASSERT_GE(gears.size(), 3u) << "the gear should climb through several gears";
    for (size_t i = 1; i < gears.size(); ++i) EXPECT_GT(gears[i], gears[i - 1]);
    EXPECT_NEAR(car->rigidbody->centerOfMass().y, -1.5f, 1e-5);
    // Drag grows with speed: 25 units a second gives 25 / 250 = 0.1.
    EXPECT_NEAR(car->rigidbody->drag, car->rigidbody->velocity.magnitude() / 250, 0.05f);
}

TEST_F(ControlsTest, TestSpawnPlaysItsSequenceOfActs) {
    auto parent = Make("Home");
    auto tester = Make("Tester", parent->transform());
    tester->transform()->SetLocalPosition({2, 0, 0});
    tester->AddComponent<TestSpawn>();
    // The log lines serve as milestones: the move home must be over at "mid", the growth and the
    // turn at "Done". The 200 frames of the second wait count from "mid", not from the start.
    ASSERT_TRUE(StepUntil([&] { return Logged("mid"); }, 70));
    EXPECT_EQ(tester->transform()->localPosition(), Vector3(0, 0, 0));
    ASSERT_TRUE(StepUntil([&] { return Logged("Done"); }, 200));
    EXPECT_EQ(tester->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_NEAR(tester->transform()->eulerAngles().z, 180, 1e-3);
    EXPECT_EQ(CountLogged("ActMgr dict count1"), 2);
}

}  // namespace
