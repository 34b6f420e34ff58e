// The software renderer, pixel by pixel: camera background, sprites in sorting order, meshes, UI over the
// world with canvas-group alpha, masks, fills, slices and text.
#include <gtest/gtest.h>

#include <functional>

#include "app/frontend/Offscreen.h"
#include "app/frontend/Raster.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngCodec.h"
#include "engine/render/ShapeRasterizer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderList.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using frontend::Surface;

namespace {

// Builds small scenes of sprites, meshes, particles and UI widgets, renders them into a surface in
// memory and checks chosen pixels against colours worked out by hand. The fixture supplies a
// camera that makes one world unit 100 pixels, so a position turns into a pixel by simple
// arithmetic, with y counted from the bottom. A render overwrites the shared frame, and later
// reads see that frame until the next render. Where pixels alone cannot show that work was
// skipped, the tests also read the renderer's counters and the draw list's fingerprint.
constexpr uint32_t kBackground = 0xFF204060;

// Drops the alpha byte, so a drawn pixel can be compared with a plain 0xRRGGBB literal whatever
// alpha the blend left in it. Checks against kBackground mostly keep the full value, alpha
// included.
uint32_t Rgb(uint32_t argb) {
    return argb & 0xFFFFFF;
}

// The shift picks the channel of an ARGB value: 16 is red, 8 green, 0 blue. For kBackground these
// give 0x20, 0x40 and 0x60.
int Channel(uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 255);
}

// At 100 pixels per unit the default 100 x 100 texture is one world unit wide, and the centred
// pivot puts its middle on the object's position.
std::shared_ptr<Sprite> Solid(Color c, int w = 100, int h = 100) {
    return Sprite::Create(std::make_shared<Texture2D>(w, h, c), {0, 0, float(w), float(h)}, {0.5f, 0.5f},
                          100);
}

// GoogleTest makes a new fixture object for each test, so the renderer, its counters and the frame
// do not carry over from one test to the next.
class SoftwareRendererTest : public uitest::UIFixture {
protected:
    frontend::SoftwareRenderer renderer;
    Surface frame;
    void SetUp() override {
        UIFixture::SetUp();
        auto cam = Make("Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        auto c = cam->AddComponent<Camera>();
        // Half the view's height in units: 2 x 4.8 = 9.6 units over 960 pixels. The pixel
        // positions in the tests depend on this value.
        c->orthographicSize = 4.8f;  // 100 px per unit on the 960-high screen
        // Must stay equal to kBackground, which the tests compare with exactly.
        c->backgroundColor = Color::FromBytes(0x20, 0x40, 0x60);
    }
    // With the camera at z -10 looking at the origin, position (0, 0, 0) lands on pixel (270,
    // 480), the centre of the 540 x 960 frame.
    Ref<SpriteRenderer> SpriteAt(Vector3 p, Color c, int order = 0) {
        auto sr = Make("Sprite")->AddComponent<SpriteRenderer>();
        sr->sprite = Solid(c);
        sr->SetSortingOrder(order);
        sr->transform()->SetPosition(p);
        return sr;
    }
    // Renders the whole scene again before reading the pixel, so changes made since the last call
    // show. The frame stays behind, so further points of the same picture can be read with
    // frame.At without another render.
    uint32_t Draw(int x, int y) {
        renderer.Render(frame);
        return frame.At(x, y);
    }
    // Reads the last rendered frame and does not render itself. The upper bounds are exclusive,
    // and alpha takes part in the comparison, so a partly blended edge pixel counts as different
    // too.
    int CountNot(uint32_t argb, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += frame.At(x, y) != argb;
        return n;
    }
};

TEST_F(SoftwareRendererTest, CameraBackgroundAndASpriteWhereTheCameraPutsIt) {
    SpriteAt({1, 0, 0}, Color::red());  // 1 unit = 100 px right of the centre
    renderer.Render(frame);
    EXPECT_EQ(frame.width, 540);
    EXPECT_EQ(frame.At(10, 10), kBackground);
    // The centre column 270 plus 100 gives 370, the middle of the sprite; the points after it lie
    // just inside and just outside its edges.
    EXPECT_EQ(Rgb(frame.At(370, 480)), 0xFF0000u);
    EXPECT_EQ(Rgb(frame.At(321, 480)), 0xFF0000u);
    EXPECT_EQ(frame.At(318, 480), kBackground);  // the sprite spans 320..420
    EXPECT_EQ(frame.At(421, 480), kBackground);
    EXPECT_EQ(renderer.stats().renderers, 1);
}

TEST_F(SoftwareRendererTest, SortingLayerThenOrderThenDistanceDecideWhatIsOnTop) {
    // The names are listed from back to front, so a sprite in Front covers one in Default even
    // when its order is lower, as 5 against 6 below.
    SortingLayer::Define({"Back", "Default", "Front"});
    auto low = SpriteAt({0, 0, 0}, Color::red(), 5);
    auto high = SpriteAt({0, 0, 0}, Color::green(), 6);
    EXPECT_EQ(Rgb(Draw(270, 480)), 0x00FF00u);
    low->SetSortingLayerName("Front");
    EXPECT_EQ(Rgb(Draw(270, 480)), 0xFF0000u);
    low->SetSortingLayerName("Default");
    high->SetSortingOrder(5);
    // The camera is at z -10, so this sprite is 11 units away and the red one 10. With layer and
    // order equal, the nearer red one ends up on top.
    high->transform()->SetPosition({0, 0, 1});  // same layer and order: the farther one goes first
    EXPECT_EQ(Rgb(Draw(270, 480)), 0xFF0000u);
    // With red gone green shows, which proves it was drawn underneath and not missing.
    low->SetEnabled(false);
    EXPECT_EQ(Rgb(Draw(270, 480)), 0x00FF00u);
}

TEST_F(SoftwareRendererTest, TintAndAlphaBlendOverTheBackground) {
    auto sr = SpriteAt({0, 0, 0}, Color::white());
    sr->color = Color(1, 0, 0, 0.5f);
    uint32_t p = Draw(270, 480);
    // Half of red over the background: (255 + 32) / 2 is about 143 in red, and blue falls from 96
    // to 48. The tolerance of 2 leaves room for rounding.
    EXPECT_NEAR(Channel(p, 16), (255 + 0x20) / 2, 2);
    EXPECT_NEAR(Channel(p, 0), 0x60 / 2, 2);
}

TEST_F(SoftwareRendererTest, RotatedAndFlippedSpritesMapTheirTexels) {
    auto tex = std::make_shared<Texture2D>(2, 1);
    tex->SetPixel(0, 0, Color::red());
    tex->SetPixel(1, 0, Color::blue());
    tex->Apply();
    auto sr = Make("Pair")->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(tex, {0, 0, 2, 1}, {0.5f, 0.5f}, 0.01f);  // 100 units a texel: huge
    sr->transform()->SetLocalScale({0.01f, 0.01f, 1});                    // back to 1 unit a texel
    // The pair covers x 170 to 370, so x 220 is the middle of the left texel, well away from the
    // seam at 270 where filtering could mix the two colours.
    EXPECT_EQ(Rgb(Draw(220, 480)), 0xFF0000u);
    sr->flipX = true;
    EXPECT_EQ(Rgb(Draw(220, 480)), 0x0000FFu);
    sr->flipX = false;
    // A quarter turn counter-clockwise stands the pair upright over y 380 to 580. The left texel
    // takes the lower half, whose middle is y 430.
    sr->transform()->SetEulerAngles({0, 0, 90});  // the left texel now lies below the centre
    EXPECT_EQ(Rgb(Draw(270, 430)), 0xFF0000u);
}

TEST_F(SoftwareRendererTest, MeshesDrawShadedInTheirMaterialColour) {
    auto g = Make("Cube");
    g->AddComponent<MeshFilter>()->mesh = Mesh::Cube();
    auto mr = g->AddComponent<MeshRenderer>();
    mr->material()->SetColor(Color(0, 1, 0));
    uint32_t p = Draw(270, 480);  // the face towards the camera
    // Shading scales the material's colour, so a channel that is zero stays exactly zero, while
    // the green one only gets a lower bound because its value depends on the light.
    EXPECT_EQ(Channel(p, 16), 0);
    EXPECT_GT(Channel(p, 8), 100);
    // 70 pixels right of the centre is past the cube's side, so nothing of it may reach here.
    EXPECT_EQ(Draw(340, 480), kBackground);
}

TEST_F(SoftwareRendererTest, LiveParticlesDrawAsDotsInSortingOrder) {
    SpriteAt({0, 0, 0}, Color::red(), 1);
    auto ps = Make("Sparks")->AddComponent<ParticleSystem>();
    // No speed, a point shape and no emission over time leave a single particle, the one emitted
    // by hand, resting at the centre of the frame.
    ps->main.startSpeed = 0;
    ps->main.startSize = 0.5f;  // 50 px
    ps->main.startColor = Color::yellow();
    ps->main.playOnAwake = false;
    ps->shape.shapeType = ParticleSystemShapeType::Point;
    ps->emission.rateOverTime = 0;
    ps->Emit(1);
    EXPECT_EQ(Rgb(Draw(270, 480)), 0xFF0000u);  // order 0: under the sprite
    ps->sortingOrder = 2;
    uint32_t p = Draw(270, 480);
    // Red is full in both the sprite and the dot, so the high green value is what tells yellow
    // from the sprite beneath.
    EXPECT_EQ(Channel(p, 16), 255);
    EXPECT_GT(Channel(p, 8), 200);
    // The dot reaches 25 pixels each way, x 245 to 295, so x 300 shows the sprite again.
    EXPECT_EQ(Rgb(Draw(300, 480)), 0xFF0000u);  // outside the 50 px dot
}

TEST_F(SoftwareRendererTest, UiDrawsOverTheWorldWithGroupAlphaAndMasks) {
    SpriteAt({0, 0, 0}, Color::red());
    auto canvas = uitest::MakeCanvas();
    auto panel = uitest::Widget(canvas->transform(), "Panel", 200, 400, 140, 160);
    panel->GetComponent<Image>()->color = Color::blue();
    EXPECT_EQ(Rgb(Draw(270, 480)), 0x0000FFu);
    auto group = panel->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    uint32_t p = Draw(270, 480);
    // The opaque blue panel at half alpha over the red sprite leaves about half of each: 255 / 2
    // is near 128 in red and in blue.
    EXPECT_NEAR(Channel(p, 16), 128, 2);
    EXPECT_NEAR(Channel(p, 0), 128, 2);
    // Back to opaque, since the group's alpha would also fade the child added next and its exact
    // colour checks would fail.
    group->alpha = 1;
    panel->AddComponent<RectMask2D>();
    // The child's position is relative to the panel, so it spans x 300 to 400 on screen while the
    // panel ends at 340. The mask cuts off the last 60 pixels.
    auto child = uitest::Widget(panel->transform(), "Child", 100, 0, 100, 50);
    child->GetComponent<Image>()->color = Color::green();
    EXPECT_EQ(Rgb(Draw(320, 420)), 0x00FF00u);         // inside the panel
    EXPECT_EQ(Rgb(Draw(360, 420)), Rgb(kBackground));  // the child's part outside the panel is clipped
}

// A full-screen menu over a running level: an opaque plain panel covering the frame hides the world, so the
// walk leaves the cameras out; anything that may let the world show through does not.
TEST_F(SoftwareRendererTest, OnlyAnOpaquePlainFullFramePanelHidesTheWorldFromTheWalk) {
    SpriteAt({0, 0, 0}, Color::red());
    auto canvas = uitest::MakeCanvas();
    // The change is applied to a fresh opaque blue panel, and covers says whether the renderer may
    // then leave the world out.
    struct Case {
        const char* what;
        std::function<void(GameObject& panel)> change;
        bool covers;
    };
    const Case cases[] = {
        {"opaque plain panel", [](GameObject&) {}, true},
        {"translucent", [](GameObject& p) { p.GetComponent<Image>()->color.a = 0.99f; }, false},
        {"behind a group's alpha", [](GameObject& p) { p.AddComponent<CanvasGroup>()->alpha = 0.9f; }, false},
        {"with a sprite", [](GameObject& p) { p.GetComponent<Image>()->sprite = Solid(Color::blue()); },
         false},
        {"filled", [](GameObject& p) { p.GetComponent<Image>()->type = Image::Type::Filled; }, false},
        {"smaller than the frame",
         [](GameObject& p) {
             // One pixel row short of the 960 high frame is enough to let the world show.
             p.GetComponent<RectTransform>()->SetSizeDelta({540, 959});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto panel = uitest::Widget(canvas->transform(), "Menu", 0, 0, 540, 960);
        panel->GetComponent<Image>()->color = Color::blue();
        auto label = uitest::Widget(canvas->transform(), "Title", 200, 800, 100, 50);
        label->GetComponent<Image>()->color = Color::green();
        c.change(*panel);
        renderer.Render(frame);
        EXPECT_EQ(renderer.stats().covered, c.covers);
        // The red sprite is the only world renderer: it counts as 1 when the cameras are walked
        // and 0 when the panel hides them.
        EXPECT_EQ(renderer.stats().renderers, c.covers ? 0 : 1);
        EXPECT_EQ(Rgb(frame.At(250, 820)), 0x00FF00u);  // what lies over the panel is drawn
        // The other variants may blend with the world or leave part of it visible, so the centre
        // has an exact expected colour only here.
        if (c.covers) {
            EXPECT_EQ(Rgb(frame.At(270, 480)), 0x0000FFu);
        }
        // The canvas is shared by all cases, so an old panel left active would cover the frame for
        // the next one and spoil its result.
        panel->SetActive(false);
        label->SetActive(false);
    }
}

// Under a menu that covers the screen the level's canvas is not even walked; the frame is the one a walk
// of every canvas draws, and a canvas of the level that sorts above the menu still shows.
TEST_F(SoftwareRendererTest, WhatTheUIWalkLeavesOutUnderACoverChangesNoPixel) {
    SpriteAt({0, 0, 0}, Color::red());
    auto level = uitest::MakeCanvas("Level", 0);
    uitest::Widget(level->transform(), "LevelBack", 0, 0, 540, 960)->GetComponent<Image>()->color =
        Color::red();
    uitest::Widget(level->transform(), "LevelButton", 100, 100, 100, 50);
    auto menu = uitest::MakeCanvas("Menu", 5);
    uitest::Widget(menu->transform(), "Panel", 0, 0, 540, 960)->GetComponent<Image>()->color = Color::blue();
    uitest::Widget(menu->transform(), "Title", 200, 800, 100, 50)->GetComponent<Image>()->color =
        Color::green();
    renderer.Render(frame);
    ASSERT_TRUE(renderer.stats().covered);
    // Shows that the shortcut was really taken. Without this, the comparison with the full walk
    // below could pass by comparing two full walks.
    EXPECT_TRUE(UIRenderList::Current().leftOutUnderCover());
    // The fingerprint compares what was asked to be drawn and the pixels compare the outcome, so a
    // difference in either is caught.
    const uint64_t shown = renderer.drawList().Fingerprint();
    const std::vector<uint32_t> pixels = frame.pixels;

    // A canvas of its own inside the level (empty for now) makes the level's root walked as a whole.
    auto holder = uitest::Widget(level->transform(), "BadgeCanvas", 0, 0, 540, 960, false);
    auto badges = holder->AddComponent<Canvas>();
    badges->overrideSorting = true;
    // Above the menu's 5, so what this canvas holds must show over the menu although its parent
    // canvas sorts below it at 0.
    badges->sortingOrder = 10;
    renderer.Render(frame);
    EXPECT_FALSE(UIRenderList::Current().leftOutUnderCover());
    EXPECT_EQ(renderer.drawList().Fingerprint(), shown);
    EXPECT_EQ(frame.pixels, pixels);

    uitest::Widget(holder->transform(), "Badge", 400, 800, 40, 40)->GetComponent<Image>()->color =
        Color::white();
    // The badge covers x 400 to 440 and y 800 to 840, so this is its middle. The next check shows
    // that the menu still hides the rest of the level.
    EXPECT_EQ(Rgb(Draw(420, 820)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(frame.At(270, 480)), 0x0000FFu);
}

// The same with the level's widgets and the menu in one canvas: the walk stops at the menu's panel.
TEST_F(SoftwareRendererTest, WhatTheUIWalkLeavesOutInsideACanvasChangesNoPixel) {
    SpriteAt({0, 0, 0}, Color::red());
    auto screen = uitest::MakeCanvas("Screen", 0);
    uitest::Widget(screen->transform(), "LevelButton", 100, 100, 100, 50)->GetComponent<Image>()->color =
        Color::red();
    auto menu = uitest::Widget(screen->transform(), "Menu", 0, 0, 540, 960, false);
    uitest::Widget(menu->transform(), "Panel", 0, 0, 540, 960)->GetComponent<Image>()->color = Color::blue();
    uitest::Widget(menu->transform(), "Title", 200, 800, 100, 50)->GetComponent<Image>()->color =
        Color::green();
    renderer.Render(frame);
    ASSERT_TRUE(renderer.stats().covered);
    EXPECT_TRUE(UIRenderList::Current().leftOutUnderCover());
    // Only the panel and the title are counted; the level's button, which comes before the panel,
    // is left out.
    EXPECT_EQ(renderer.stats().widgets, 2);
    const uint64_t shown = renderer.drawList().Fingerprint();
    const std::vector<uint32_t> pixels = frame.pixels;
    EXPECT_EQ(Rgb(frame.At(250, 820)), 0x00FF00u);
    // The middle of the level's button, where the panel's blue shows that it is hidden.
    EXPECT_EQ(Rgb(frame.At(150, 125)), 0x0000FFu);

    // An (empty) canvas of its own inside makes the canvas walked as a whole: the same frame.
    auto holder = uitest::Widget(screen->transform(), "BadgeCanvas", 0, 0, 540, 960, false);
    holder->transform()->SetAsFirstSibling();
    auto badges = holder->AddComponent<Canvas>();
    badges->overrideSorting = true;
    badges->sortingOrder = 10;
    renderer.Render(frame);
    EXPECT_FALSE(UIRenderList::Current().leftOutUnderCover());
    EXPECT_EQ(renderer.drawList().Fingerprint(), shown);
    EXPECT_EQ(frame.pixels, pixels);
}

TEST_F(SoftwareRendererTest, FilledSlicedAndTextWidgets) {
    auto canvas = uitest::MakeCanvas();
    auto bar = uitest::Widget(canvas->transform(), "Bar", 0, 0, 200, 20)->GetComponent<Image>();
    bar->sprite = Solid(Color::white(), 4, 4);
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    // A quarter of 200 pixels fills x 0 to 50, so the samples at 40 and 60 lie on either side of
    // the edge.
    bar->fillAmount = 0.25f;
    renderer.Render(frame);
    EXPECT_EQ(Rgb(frame.At(40, 10)), 0xFFFFFFu);
    EXPECT_EQ(frame.At(60, 10), kBackground);

    auto ring = uitest::Widget(canvas->transform(), "Ring", 300, 0, 100, 100)->GetComponent<Image>();
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillOrigin = 2;  // from the top, clockwise: a quarter covers the upper-right quadrant
    ring->fillAmount = 0.25f;
    renderer.Render(frame);
    // The ring's centre is (350, 50). This point is up and right of it; the next two are up and
    // left, then down and right, both outside the filled quarter.
    EXPECT_EQ(Rgb(frame.At(375, 75)), 0xFFFFFFu);
    EXPECT_EQ(frame.At(325, 75), kBackground);
    EXPECT_EQ(frame.At(375, 25), kBackground);

    Shape rounded;
    rounded.kind = ShapeKind::RoundedRect;
    rounded.width = rounded.height = 40;
    rounded.radius = 16;
    auto button = uitest::Widget(canvas->transform(), "Button", 0, 600, 300, 100)->GetComponent<Image>();
    // The border of 16 on each side matches the radius, so the whole rounding lies in the corner
    // slices and keeps its size when the 40 pixel sprite is stretched to 300 x 100.
    button->sprite =
        Sprite::Create(RasterizeShape(rounded), {0, 0, 40, 40}, {0.5f, 0.5f}, 100, {16, 16, 16, 16});
    button->type = Image::Type::Sliced;
    renderer.Render(frame);
    // The corner's circle is centred at (16, 616), about 21 pixels from this point and so beyond
    // the radius of 16. The next two points lie on straight edges, which are filled.
    EXPECT_EQ(frame.At(1, 601), kBackground);  // the corner keeps its 16 px rounding
    EXPECT_EQ(Rgb(frame.At(8, 650)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(frame.At(150, 601)), 0xFFFFFFu);

    auto label = uitest::Widget(canvas->transform(), "Label", 0, 800, 300, 60, false)->AddComponent<Text>();
    label->text = "Hello";
    label->fontSize = 40;
    label->color = Color::white();
    renderer.Render(frame);
    // A loose lower bound on the changed pixels, so the check does not depend on exact glyph
    // shapes.
    EXPECT_GT(CountNot(kBackground, 0, 800, 300, 860), 200);
    EXPECT_EQ(CountNot(kBackground, 200, 800, 300, 860), 0);  // upper-left aligned: "Hello" ends before x 200
}

TEST_F(SoftwareRendererTest, OffscreenDrawsAtTheRenderStepAndWritesAPng) {
    SpriteAt({0, 0, 0}, Color::green());
    frontend::Offscreen shot(engine());
    Step();
    // A step without a request captures nothing; RenderNextFrame must be called before the step
    // whose picture is wanted.
    EXPECT_FALSE(shot.hasFrame());
    shot.RenderNextFrame();
    Step();
    ASSERT_TRUE(shot.hasFrame());
    EXPECT_EQ(Rgb(shot.frame().At(270, 480)), 0x00FF00u);
    std::string path = dataDir() + "/shot.png";
    ASSERT_TRUE(shot.SavePng(path));
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(ReadPng(path, rgba, w, h, error)) << error;
    EXPECT_EQ(w, 540);
    // PNG rows run from the top while the frame counts y from the bottom, so y 480 is row 960 - 1
    // - 480 = 479. Four bytes a pixel in RGBA order put green at offset 1.
    size_t centre = (static_cast<size_t>(h - 1 - 480) * static_cast<size_t>(w) + 270) * 4;
    EXPECT_EQ(rgba[centre + 1], 255);
    EXPECT_EQ(rgba[centre + 0], 0);
    // A path that cannot be written makes SavePng return false and log the reason, so the caller
    // can carry on.
    EXPECT_FALSE(shot.SavePng("/nonexistent-dir/x.png"));
    EXPECT_TRUE(Logged("screenshot: cannot write"));
}

}  // namespace
