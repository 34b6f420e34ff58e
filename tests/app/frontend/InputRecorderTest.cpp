// The recorder writes what the input step applied, with every frame's time step, in the script form; a
// script read from it feeds the same events on the same frames and gives back the time steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frontend/Headless.h"
#include "app/frontend/InputRecorder.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Checks that input survives the trip through the script text, in both directions. One test
// formats events, parses them and observes what the input step applies; another records a session,
// restarts the engine and replays the text through the headless runner. A ScriptedInput feeds its
// events simply by being alive, so its scope decides which frames it acts on. Frame numbers in
// scripts count from 1, whereas the engine's counter runs on, which is why observers subtract a
// base.
class InputRecorderTest : public test::EngineFixture {
protected:
    // Every applied event as its script line, from frame 1 of a fresh observer.
    std::vector<std::string> Observe(int frames, const std::vector<float>& steps) {
        std::vector<std::string> lines;
        const int base = Time::frameCount();
        int id = Input::AddObserver([&](int frame, const InputEvent& e) {
            lines.push_back(ScriptedInput::FormatEvent(frame - base, e));
        });
        // The time steps repeat in a cycle when there are more frames than steps.
        for (int i = 0; i < frames; ++i) Step(1, steps[static_cast<size_t>(i) % steps.size()]);
        // The observer refers to local variables, so it must be gone before this method returns.
        Input::RemoveObserver(id);
        return lines;
    }
};

TEST_F(InputRecorderTest, EveryEventKindReadsBackExactly) {
    // One third has no exact decimal form, so the text must carry enough digits to give back the
    // same float.
    const std::vector<InputEvent> events = {
        InputEvent::PointerMove({12.25f, 300.5f}),
        InputEvent::PointerDown({1.0f / 3.0f, 2}, 1),
        InputEvent::PointerUp({5, 6}, 2),
        InputEvent::Scroll({0, -1.5f}),
        InputEvent::KeyDown(KeyCode::Space),
        InputEvent::KeyUp(KeyCode::JoystickButton3),
        InputEvent::KeyDown(KeyCode::A),
        InputEvent::Touch(InputEvent::Kind::TouchBegan, 1, {10, 20}),
        InputEvent::Touch(InputEvent::Kind::TouchMoved, 1, {11, 21}),
        InputEvent::Touch(InputEvent::Kind::TouchEnded, 1, {12, 22}),
        InputEvent::Touch(InputEvent::Kind::TouchCanceled, 2, {0, 0}),
        InputEvent::ReleaseAll(),
    };
    std::string text;
    // All on frame 3, so the comparison also covers the order within one frame; observing four
    // frames takes it in.
    for (const InputEvent& e : events) text += ScriptedInput::FormatEvent(3, e) + "\n";
    ScriptedInput script;
    std::string error;
    ASSERT_TRUE(script.Parse(text, error)) << error;
    std::vector<std::string> expected;
    for (const InputEvent& e : events) expected.push_back(ScriptedInput::FormatEvent(3, e));
    EXPECT_EQ(Observe(4, {kFrame}), expected);
}

TEST_F(InputRecorderTest, ARecordingReplaysTheSameEventsTimeStepsAndScreen) {
    const std::vector<float> steps = {0.014f, 0.021f, 0.0163f};
    Screen::SetResolution(540, 960);
    frontend::InputRecorder recorder;
    {
        ScriptedInput played;
        played.Click(2, {100, 200}).Drag(4, {10, 10}, {50, 90}, 3).Key(9, KeyCode::LeftArrow);
        for (int i = 0; i < 12; ++i) {
            // With i at 6, six frames have run, so the new size belongs to frame 7 and is recorded
            // there.
            if (i == 6) Screen::SetResolution(600, 800);  // the window resized before frame 7
            Step(1, steps[static_cast<size_t>(i) % steps.size()]);
        }
    }
    recorder.Finish();
    recorder.Finish();  // once only
    const std::string text = recorder.text();
    // The line breaks around the text make it match a whole line, not part of a longer one.
    EXPECT_NE(text.find("\n2 down 100 200 0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n12 end\n"), std::string::npos);
    EXPECT_NE(text.find("\n1 screen 540 960\n"), std::string::npos);
    EXPECT_NE(text.find("\n7 screen 600 800\n"), std::string::npos);
    EXPECT_EQ(text.find("13 "), std::string::npos);

    Restart();
    ScriptedInput replay;
    std::string error;
    ASSERT_TRUE(replay.Parse(text, error)) << error;
    EXPECT_EQ(replay.endFrame(), 12);
    // Frame 2 used steps[1], since frames count from 1 and the list from 0.
    EXPECT_EQ(replay.frameTime(2), 0.021f);
    EXPECT_FALSE(replay.frameTime(13).has_value());
    EXPECT_EQ(replay.screenSize(7), std::make_pair(600, 800));

    // Stepped by the headless runner: each frame with its recorded step, on the recorded screen.
    Screen::SetResolution(300, 300);
    std::vector<std::string> lines;
    const int base = Time::frameCount();
    int id = Input::AddObserver([&](int frame, const InputEvent& e) {
        lines.push_back(ScriptedInput::FormatEvent(frame - base, e));
    });
    std::vector<float> times;
    // This source adds no input; it only notes the time step that each frame really ran with.
    int source = Input::AddSource([&](int) { times.push_back(Time::unscaledDeltaTime()); });
    frontend::HeadlessOptions options;
    options.script = &replay;
    // The options give no frame count, so the script's end line sets the length.
    EXPECT_EQ(frontend::RunHeadless(engine(), options), 12);
    Input::RemoveObserver(id);
    Input::RemoveSource(source);
    ASSERT_EQ(times.size(), 12u);
    for (size_t i = 0; i < times.size(); ++i) EXPECT_EQ(times[i], steps[i % steps.size()]) << i;
    EXPECT_EQ(Screen::width(), 600);
    EXPECT_EQ(Screen::height(), 800);
    for (const auto& l : lines) EXPECT_NE(text.find("\n" + l + "\n"), std::string::npos) << l;
    // Two events for the click, five for the three-step drag and two for the key. The search above
    // would miss lost events, and this count catches them.
    EXPECT_EQ(lines.size(), 2u + 5u + 2u);
}

TEST_F(InputRecorderTest, BadTimeStepsAndScreensAreRefused) {
    // A time step must be present and above zero, and a screen needs two sizes above zero.
    for (const char* line : {"3 dt 0", "3 dt -1", "3 dt", "3 screen 0 960", "3 screen 540"}) {
        ScriptedInput script;
        std::string error;
        EXPECT_FALSE(script.Parse(line, error)) << line;
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
}

}  // namespace
