// The press-debounced button base under real clicks through the event system.
#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/UIKitFixture.h"
#include "ui/BtnExtension.h"

namespace {

class CountingBtn : public BtnExtension {
public:
    int presses = 0;
    void OnPressed() override { ++presses; }
};

class BtnExtensionTest : public uikittest::UIKitFixture {};

// Frames of 0.05 s; a click presses at frame f and releases (clicks) at f + 1, at game time (f + 1) x 0.05.
TEST_F(BtnExtensionTest, AcceptsOnePressPerIntervalAndNoneBeforeTheClockPassesIt) {
    struct Case {
        const char* what;
        std::vector<int> releaseFrames;
        int expected;
    };
    const Case cases[] = {
        {"0.3 s apart", {12, 18}, 1},
        {"0.6 s apart", {12, 24}, 2},
        {"at 0.4 s after start", {8}, 0},
        {"at 0.4 s, then at 0.6 s", {8, 12}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        MakeCanvas();
        auto go = Widget("Btn", 100, 100, 200, 80);
        go->AddComponent<engine::Button>();
        auto btn = go->AddComponent<CountingBtn>();
        ASSERT_TRUE(btn->_button);
        auto& script = Script();
        for (int f : c.releaseFrames) script.Click(f - 1, {200, 140});
        Step(c.releaseFrames.back() + 2, 0.05f);
        EXPECT_EQ(btn->presses, c.expected);
    }
}

TEST_F(BtnExtensionTest, WithoutAButtonItStaysQuietAndCodeCanStillPress) {
    auto btn = Make("Bare")->AddComponent<CountingBtn>();
    EXPECT_FALSE(btn->_button);
    Step(20, 0.05f);
    btn->PressedAction();
    EXPECT_EQ(btn->presses, 1);
}

}  // namespace
