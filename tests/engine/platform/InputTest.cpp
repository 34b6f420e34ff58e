// Input state frame by frame, fed through the scripted device: down / held / up timing, pointer and
// touches, the movement axes, the gyroscope and the script text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/ScriptedInput.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// What Update sees each frame.
class Probe : public Component {
public:
    // One string per Update, so an index is a frame. The words are added in the fixed order of the
    // checks below, each with a trailing space, and expected strings must match both; a frame
    // without Space or button input adds an empty string.
    std::vector<std::string> seen;
    void Update() override {
        std::string s;
        if (Input::GetKeyDown(KeyCode::Space)) s += "down ";
        if (Input::GetKey(KeyCode::Space)) s += "held ";
        if (Input::GetKeyUp(KeyCode::Space)) s += "up ";
        if (Input::GetMouseButtonDown(0)) s += "press ";
        if (Input::GetMouseButton(0)) s += "button ";
        if (Input::GetMouseButtonUp(0)) s += "release ";
        seen.push_back(s);
    }
};

class InputTest : public test::EngineFixture {
protected:
    Ref<Probe> probe;
    void SetUp() override {
        EngineFixture::SetUp();
        probe = Make("probe")->AddComponent<Probe>();
        Step();  // Start
        // Dropping what the starting frame recorded makes seen[0] the first frame a test steps.
        // That is also frame 1 of a ScriptedInput made in the test body, so an event scripted for
        // frame 2 shows up in seen[1].
        probe->seen.clear();
    }
};

// Down at frame 2 and up at frame 5 means held reads true in frames 2, 3 and 4 but no longer in
// the frame that reports up. The sixth, empty frame proves that up does not linger.
TEST_F(InputTest, KeyIsDownForOneFrameHeldUntilReleasedThenUpForOneFrame) {
    ScriptedInput script;
    script.KeyDown(2, KeyCode::Space).KeyUp(5, KeyCode::Space);
    Step(6);
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"", "down held ", "held ", "held ", "up ", ""}));
    EXPECT_TRUE(script.finished());
}

// Both edges are kept for the frame while the held state is what remains after its last event.
// That is why "press " and "release " appear without "button " between them: code that polls only
// the held state would miss such a tap.
TEST_F(InputTest, PressAndReleaseWithinOneFrameReadAsBoth) {
    ScriptedInput script;
    script.PointerDown(1, {10, 10}).PointerUp(1, {10, 10});
    Step(2);
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"press release ", ""}));
}

TEST_F(InputTest, EventsQueuedBetweenFramesApplyAtTheNextInputStep) {
    Input::Queue(InputEvent::PointerDown({100, 200}));
    EXPECT_FALSE(Input::GetMouseButton(0));  // not before the frame's input step
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
    Input::Queue(InputEvent::PointerMove({130, 180}));
    Step();
    // The delta is the new position minus the previous frame's: 130 - 100 = 30 and 180 - 200 =
    // -20.
    EXPECT_EQ(Input::mousePositionDelta(), Vector2(30, -20));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(InputTest, TouchPhasesFollowTheFingerAndTheFirstFingerDrivesTheMouse) {
    using K = InputEvent::Kind;
    ScriptedInput script;
    script.At(1, InputEvent::Touch(K::TouchBegan, 0, {50, 50}))
        .At(2, InputEvent::Touch(K::TouchMoved, 0, {60, 50}))
        .At(2, InputEvent::Touch(K::TouchBegan, 1, {200, 200}))
        .At(4, InputEvent::Touch(K::TouchEnded, 0, {60, 50}));
    std::vector<TouchPhase> phases;
    for (int f = 1; f <= 5; ++f) {
        Step();
        // Canceled stands for "no touches" here. The expected list does not contain it, so a frame
        // that lost its touches would fail the comparison below.
        phases.push_back(Input::touchCount() > 0 ? Input::GetTouch(0).phase : TouchPhase::Canceled);
        if (f == 2) {
            EXPECT_EQ(Input::touchCount(), 2);
            EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 0));
            EXPECT_EQ(Input::mousePosition(), Vector3(60, 50, 0));  // finger 1 does not move the mouse
        }
    }
    // Nothing is scripted for frame 3, so finger 0 turns Stationary by itself. In frame 4 it is
    // still listed, with phase Ended, and it leaves the list only in frame 5.
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary,
                                               TouchPhase::Ended, TouchPhase::Stationary}));
    // Frame 5: finger 0 is gone, finger 1 (still down) is the first touch now.
    EXPECT_EQ(Input::touchCount(), 1);
    // GetTouch takes a position in the list, not a finger id: index 0 now holds finger 1.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(probe->seen[0], "press button ");
    // Lifting finger 0 releases the mouse button although finger 1 is still down; the remaining
    // finger does not take the mouse over.
    EXPECT_EQ(probe->seen[3], "release ");
}

// Each 0.1 s step adds 0.3, so the axis reads 0.3, 0.6, 0.9 and then stops at 1. In frame 30 it
// drops to zero before moving left, giving -0.3; without the snap it would still read 1 - 0.3 =
// 0.7.
TEST_F(InputTest, AxisFollowsTheKeysSmoothlyAndSnapsThroughZeroOnReversal) {
    ScriptedInput script;
    script.KeyDown(1, KeyCode::RightArrow).KeyUp(30, KeyCode::RightArrow).KeyDown(30, KeyCode::A);
    Step(10, 0.1f);  // 3 units a second: full after a third of a second
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    Step(19, 0.1f);
    Step(1, 0.1f);  // frame 30: reversed to the left
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

// The fall runs at the same 3 units a second: 0.05 s takes 0.3 down to 0.15. The last step could
// take off another 0.3 but stops at zero instead of overshooting to -0.15.
TEST_F(InputTest, AxisFallsBackToRestAfterRelease) {
    ScriptedInput script;
    script.KeyDown(1, KeyCode::W).KeyUp(2, KeyCode::W);
    Step(1, 0.1f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.3f, 1e-5f);
    Step(1, 0.05f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.15f, 1e-5f);
    Step(1, 0.1f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, UnknownAxisReadsZeroWithOneLogLine) {
    EXPECT_EQ(Input::GetAxis("Fire3"), 0.0f);
    EXPECT_TRUE(Logged("Input Axis Fire3 is not setup."));
}

TEST_F(InputTest, GyroscopeReadsIdentityUntilEnabled) {
    ScriptedInput script;
    script.At(1, InputEvent::Gyro(Quaternion::Euler(10, 20, 0)));
    Step();
    EXPECT_EQ(Input::gyro().attitude(), Quaternion::identity());
    Input::gyro().SetEnabled(true);
    // No step runs between enabling and this read, so the sample that came in while the gyroscope
    // was off was kept; being disabled only hides it.
    EXPECT_EQ(Input::gyro().attitude(), Quaternion::Euler(10, 20, 0));
}

// Code that waits for a release still gets its up edge, for keys and mouse button alike, in the
// frame that applies the event.
TEST_F(InputTest, ReleaseAllLetsGoOfEverythingWithUpEvents) {
    Input::Queue(InputEvent::KeyDown(KeyCode::LeftArrow));
    Input::Queue(InputEvent::PointerDown({1, 1}));
    Step();
    Input::Queue(InputEvent::ReleaseAll());
    Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftArrow));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftArrow));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::anyKey());
}

// Space is deliberately never released, so a key state that survived the restart would still read
// as held.
TEST_F(InputTest, StateDoesNotLeakIntoTheNextEngine) {
    Input::Queue(InputEvent::KeyDown(KeyCode::Space));
    Step();
    ASSERT_TRUE(Input::GetKey(KeyCode::Space));
    Restart();
    Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(InputTest, ScriptTextDrivesTheSameEvents) {
    ScriptedInput script;
    std::string error;
    ASSERT_TRUE(script.Parse("# a tap and a key\n2 click 10 20\n3 key space\n", error)) << error;
    Step(4);
    // A click presses in its own frame and releases in the next, and so does a key line. Frame 3
    // therefore holds both the click's release and Space going down, and frame 4 has only Space's
    // up.
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"", "press button ", "down held release ", "up "}));
}

// Lines in any order play in frame order; lines of the same frame in the order written, after what an
// earlier text gave that frame.
TEST_F(InputTest, ScriptLinesInAnyOrderPlayInFrameOrder) {
    ScriptedInput script;
    std::string error;
    ASSERT_TRUE(script.Parse("3 down 10 20\n", error)) << error;
    // A second Parse adds to the script rather than replacing it, which is why "3 down" from the
    // first text comes before "3 move" from this one.
    ASSERT_TRUE(script.Parse("4 up 10 20\n3 move 10 20\n2 move 5 5\n2 move 10 20\n", error)) << error;
    std::vector<std::string> lines;
    // Events are formatted with frame 0, hence the leading 0 in each expected line: the list
    // checks order only. The callback writes to a local vector, so it is removed before that
    // vector goes away.
    const int observer = Input::AddObserver(
        [&](int, const InputEvent& e) { lines.push_back(ScriptedInput::FormatEvent(0, e)); });
    Step(5);
    Input::RemoveObserver(observer);
    EXPECT_EQ(lines, (std::vector<std::string>{"0 move 5 5", "0 move 10 20", "0 down 10 20 0", "0 move 10 20",
                                               "0 up 10 20 0"}));
    // The highest frame counts, not that of the line written last, which is 2.
    EXPECT_EQ(script.lastFrame(), 4);
}

TEST_F(InputTest, BadScriptLineIsNamedAndAddsNothing) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"1 click 10\n", "line 1: expected x y"},
        {"1 move 1 1\n2 key warp\n", "line 2: unknown key 'warp'"},
        {"0 click 1 1\n", "line 1: frames count from 1"},
        {"x click 1 1\n", "line 1: expected a frame number"},
        {"3 fly\n", "line 1: unknown action 'fly'"},
        {"1 drag 0 0 100 100 100000000\n", "line 1: a drag takes 1 to 100000 moves"},
        {"1 drag 0 0 100 100 0\n", "line 1: a drag takes 1 to 100000 moves"},
        {"2147483647 click 1 1\n", "line 1: frames count from 1 to 1000000000"},
        {"99999999999999999999999 click 1 1\n", "line 1: frames count from 1 to 1000000000"},
        {"-5 click 1 1\n", "line 1: frames count from 1"},
        {"1 dt nan\n", "line 1: expected a time step of 0.0001 to 10 seconds"},
        {"1 dt 1e-300\n", "line 1: expected a time step of"},
        {"1 dt 1e30\n", "line 1: expected a time step of"},
        {"1 screen 0 10\n", "line 1: expected a screen width and height"},
        // Ten drags of the most moves (with their presses and releases): past the events one script holds.
        {[] {
             static std::string text;
             for (int i = 0; i < 11; ++i) text += std::to_string(1 + i * 200000) + " drag 0 0 9 9 100000\n";
             return text.c_str();
         }(),
         "line 10: more than 1000000 events in one script"},
    };
    for (const auto& c : cases) {
        ScriptedInput script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.text, error)) << c.text;
        // Matching a part of the error lets a case give just the start of a long message.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // Zero means that nothing was added, even where an earlier line was good, as "1 move 1 1"
        // before the unknown key.
        EXPECT_EQ(script.lastFrame(), 0);
    }
}

TEST(KeyCodeNames, RoundTripTheNamesGameCodeUses) {
    struct Case {
        KeyCode key;
        const char* name;
    } cases[] = {{KeyCode::A, "a"},           {KeyCode::Alpha3, "3"},
                 {KeyCode::UpArrow, "up"},    {KeyCode::Space, "space"},
                 {KeyCode::Escape, "escape"}, {KeyCode::LeftShift, "left shift"},
                 {KeyCode::Keypad1, "[1]"},   {KeyCode::JoystickButton0, "joystick button 0"},
                 {KeyCode::F12, "f12"}};
    for (const auto& c : cases) {
        EXPECT_EQ(KeyCodeName(c.key), c.name);
        EXPECT_EQ(KeyCodeFromName(c.name), c.key);
    }
    // Names are read without regard to case but written in lower case, so only the lower-case form
    // round-trips.
    EXPECT_EQ(KeyCodeFromName("Left Shift"), KeyCode::LeftShift);
    // An unknown name gives None, which is how a caller can tell that the lookup failed.
    EXPECT_EQ(KeyCodeFromName("nothing"), KeyCode::None);
}

}  // namespace
