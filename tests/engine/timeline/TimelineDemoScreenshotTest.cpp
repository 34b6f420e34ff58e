// The timeline demo drawn by the software renderer: the star is where and in the colour the timeline says.
#include <gmock/gmock.h>

#include "app/frontend/Offscreen.h"
#include "engine/data/SceneManager.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/timeline/TimelineTargets.h"
#include "engine/timeline/TimelineTypes.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class TimelineDemoScreenshotTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterTimelineTypes();
        RegisterRenderTypes();
        TimelineTargets::RegisterColor<SpriteRenderer>([](SpriteRenderer& s) { return s.color; },
                                                       [](SpriteRenderer& s, Color c) { s.color = c; });
    }
    struct Rgb {
        int r, g, b;
    };
    static Rgb At(const frontend::Surface& s, int x, int y) {
        uint32_t p = s.At(x, y);
        return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
                static_cast<int>(p & 255)};
    }
};

TEST_F(TimelineDemoScreenshotTest, TheStarStandsAtItsKeyInItsKeyColour) {
    frontend::Offscreen shot(engine());
    ASSERT_TRUE(SceneManager::LoadScenePath("scenes/TimelineDemo"));
    Step(1);
    Step(60);  // playing from frame 2: at frame 62 the lap is 1 s in
    shot.RenderNextFrame();
    Step(1);
    ASSERT_TRUE(shot.hasFrame());
    // 100 pixels per unit (orthographic size 4.8 on a 960-pixel-high screen), origin at (270, 480):
    // the star at (2, -2) is at (470, 280), tinted towards #FF8080 (its own fill is #FFF176).
    Rgb star = At(shot.frame(), 470, 280);
    EXPECT_GT(star.r, 200);
    EXPECT_LT(star.g, 150);
    Rgb empty = At(shot.frame(), 70, 280);  // where it was at the start of the lap: background again
    EXPECT_LT(empty.r, 80);
    // The flag (a leaf sprite at (0, 3)) is shown from 1 s on.
    Rgb flag = At(shot.frame(), 270, 780);
    EXPECT_GT(flag.g, 150);
}

}  // namespace
