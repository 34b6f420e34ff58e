// The sample scene as a player sees it: the scripted walk-through of assets/input/UIKit.input drawn by the
// software renderer and checked by pixels, and the scene on phones of other shapes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/frontend/Offscreen.h"
#include "engine/core/Find.h"
#include "engine/data/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/ui/UIKitFixture.h"
#include "ui/PopupMgr.h"
#include "ui/Tab.h"
#include "ui/UIKitDemo.h"

namespace {

struct Rgb {
    int r, g, b;
};
Rgb Pixel(const frontend::Surface& s, int x, int y) {
    const uint32_t p = s.At(x, y);
    return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
}
bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}
int Brightness(Rgb c) {
    return c.r + c.g + c.b;
}

class UIKitSceneTest : public uikittest::UIKitFixture {
protected:
    const Rgb kClear{11, 19, 36};  // the camera's background, seen only where nothing covers the screen

    void Load(int width, int height) {
        engine::Screen::SetResolution(width, height);
        ASSERT_TRUE(engine::SceneManager::LoadScene("scenes/UIKit"));
        Step();
        ASSERT_EQ(engine().activeScene()->name(), "UIKit");
    }
    std::string Label(const std::string& object) {
        auto go = engine::GameObject::Find(object);
        return go ? go->GetComponent<engine::Text>()->text : "?";
    }
};

TEST_F(UIKitSceneTest, TheWalkThroughEndsWithTheQuestionOverEveryOtherWidget) {
    Load(540, 960);
    std::ifstream in(std::string(CROSSROADS_ASSET_DIR) + "/input/UIKit.input");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    ASSERT_TRUE(Script().Parse(text.str(), error)) << error;
    frontend::Offscreen shot(engine());

    Step(1000);
    // What the walk did: answered "No", tabs C and 3, the sound off, the slider moved and settled.
    EXPECT_EQ(Label("Answer"), "Answer: No");
    EXPECT_EQ(engine::FindObjectOfType<Tab>()->_index, 2);
    EXPECT_EQ(engine::FindObjectOfType<Tab2Layer>()->_index, 2);
    EXPECT_FALSE(engine::GameObject::Find("Toggle")->GetComponent<engine::Toggle>()->isOn());
    EXPECT_EQ(engine::FindObjectOfType<ui::DemoSlider>()->settled, 1);
    EXPECT_NE(Label("Pad Label").find("ended"), std::string::npos);
    auto list = engine::FindObjectOfType<ui::DemoScrollList>();
    EXPECT_TRUE(list->helper->_autoScrollActions.empty());
    shot.RenderNow();
    const frontend::Surface before = shot.frame();

    Step(60);  // the question, popped up
    shot.RenderNow();
    const frontend::Surface& after = shot.frame();
    ASSERT_EQ(after.width, 540);
    auto dialog = PopupMgr::current()->_confirm;
    EXPECT_EQ(dialog->Content->text, "Do you like the kit?");
    // The window in the middle, its yes button green and its no button grey.
    EXPECT_TRUE(Near(Pixel(after, 270, 560), {248, 250, 252}, 6));
    EXPECT_TRUE(Near(Pixel(after, 330, 410), {22, 163, 74}, 12));
    EXPECT_TRUE(Near(Pixel(after, 210, 410), {100, 116, 139}, 12));
    // Everything else lies under the darkened backdrop.
    for (auto [x, y] : {std::pair{30, 930}, {270, 770}, {425, 260}, {100, 100}})
        EXPECT_LT(Brightness(Pixel(after, x, y)) * 2, Brightness(Pixel(before, x, y)) + 30) << x << "," << y;
    // Before, the widgets were there: the yes/no button's purple and the pad's blue.
    EXPECT_TRUE(Near(Pixel(before, 470, 770), {124, 58, 237}, 16));
    EXPECT_TRUE(Near(Pixel(before, 425, 260), {79, 195, 247}, 40));
}

TEST_F(UIKitSceneTest, TheBackgroundCoversPhonesOfEveryShapeUprightAndTurned) {
    struct Case {
        int w, h;
        float orthographicSize;
    };
    // Tall phones keep the design height (and lose some width), wide ones the width.
    const Case cases[] = {
        {540, 960, 4.8f}, {540, 1170, 4.8f}, {720, 960, 3.6f}, {960, 540, 2.7f}, {1170, 540, 2.2153846f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Load(c.w, c.h);
        Step(2);
        EXPECT_NEAR(engine::Camera::main()->orthographicSize, c.orthographicSize, 1e-4f);
        frontend::Offscreen shot(engine());
        shot.RenderNow();
        const auto& s = shot.frame();
        ASSERT_EQ(s.width, c.w);
        for (auto [x, y] : {std::pair{1, 1}, {c.w - 2, 1}, {1, c.h - 2}, {c.w - 2, c.h - 2}, {c.w / 2, 3}})
            EXPECT_FALSE(Near(Pixel(s, x, y), kClear, 3)) << x << "," << y;
    }
}

}  // namespace
