// Screen adaptation on phones of several shapes, held upright and turned: the camera's visible area, the
// canvas scaling and its rectangle, the orientation watcher, and the backgrounds that follow the screen.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputEvent.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasScaler.h"
#include "tests/ui/UIKitFixture.h"
#include "ui/BGResize.h"
#include "ui/CameraAdapter.h"
#include "ui/DeviceOrientationInfo.h"
#include "ui/SortingLayerHelper.h"

namespace {

using engine::Screen;
using engine::Vector2;
using engine::Vector3;

// The pivot is in the middle and 100 pixels make a unit, so a 1080 x 1920 sprite covers 10.8 x
// 19.2 units, exactly the upright design, and a 100 x 100 one covers a single unit.
std::shared_ptr<engine::Sprite> SpriteOf(int w, int h) {
    return engine::Sprite::Create(std::make_shared<engine::Texture2D>(w, h),
                                  engine::Rect(0, 0, float(w), float(h)), {0.5f, 0.5f}, 100);
}

class ScreenAdaptationTest : public uikittest::UIKitFixture {
protected:
    engine::Ref<engine::Camera> camera;
    engine::Ref<OrbKit::CameraAdapter> adapter;
    engine::Ref<engine::CanvasScaler> scaler;

    // A 1080 x 1920 design at 100 pixels a unit on a W x H screen.
    void Build(int w, int h) {
        Screen::SetResolution(w, h);
        scaler = canvas->gameObject()->AddComponent<engine::CanvasScaler>();
        auto go = Make("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition({0, 0, -10});
        // The object stays off until the camera, the design size and the scaler are in place. The
        // adapter looks for a design and a camera as its object is switched on, and disables
        // itself if either is missing.
        go->SetActive(false);
        camera = go->AddComponent<engine::Camera>();
        adapter = go->AddComponent<OrbKit::CameraAdapter>();
        adapter->designWidth = 1080;
        adapter->designHeight = 1920;
        adapter->canvasScaler = scaler;
        go->SetActive(true);
    }
    // The size in canvas units, after scaling: 1080 x 2340 pixels matched by height give about
    // 886.15 x 1920.
    Vector2 CanvasSize() const { return engine::EnsureRectTransform(*canvas->gameObject())->rect().size(); }
};

TEST_F(ScreenAdaptationTest, TheCameraShowsTheDesignOnEveryShapeOfScreen) {
    struct Case {
        const char* what;
        int w, h;
        float visibleWidth, visibleHeight, match;
        Vector2 canvas;
        float scales;
    };
    // One side of the design fills the screen and the other is cut to the screen's shape; a turned
    // screen uses the design turned, 1920 x 1080. At 1080 x 2340 the screen is narrower than the
    // design, so the height stays 19.2 and the width is 19.2 * 1080 / 2340 = 8.86: match is 1, and
    // the scale is 10.8 / 8.86 = 1.21875. At 1440 x 1920 it is wider, so the width stays 10.8, the
    // height is 14.4 and match is 0.
    const Case cases[] = {
        {"9:16", 1080, 1920, 10.8f, 19.2f, 0, {1080, 1920}, 0},
        {"9:19.5", 1080, 2340, 8.8615385f, 19.2f, 1, {886.15385f, 1920}, 1.21875f},
        {"3:4", 1440, 1920, 10.8f, 14.4f, 0, {1080, 1440}, 0},
        {"16:9 turned", 1920, 1080, 19.2f, 10.8f, 0, {1920, 1080}, 0},
        {"19.5:9 turned", 2340, 1080, 19.2f, 8.8615385f, 0, {1920, 886.15385f}, 0},
        {"4:3 turned", 1920, 1440, 14.4f, 10.8f, 1, {1440, 1080}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Build adds a scaler to the canvas and a camera tagged MainCamera, so each shape starts
        // over with a new canvas instead of gathering a second set.
        Restart();
        MakeCanvas();
        Build(c.w, c.h);
        Step();
        EXPECT_NEAR(adapter->cameraSize.width, c.visibleWidth, 1e-4f);
        EXPECT_NEAR(adapter->cameraSize.height, c.visibleHeight, 1e-4f);
        // The orthographic size is half the visible height: 19.2 units give 9.6.
        EXPECT_NEAR(camera->orthographicSize, c.visibleHeight * 0.5f, 1e-4f);
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.match);
        EXPECT_EQ(scaler->uiScaleMode, engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        EXPECT_NEAR(CanvasSize().x, c.canvas.x, 0.01f);
        EXPECT_NEAR(CanvasSize().y, c.canvas.y, 0.01f);
        EXPECT_NEAR(adapter->cameraScales(), c.scales, 1e-5f);
    }
}

// Both adapters are added to an object that is off, so the checks run when it is switched on. No
// frame is stepped: the warning and the disabled state must be there as soon as SetActive returns.
TEST_F(ScreenAdaptationTest, WithoutADesignOrACameraItWarnsAndTurnsItselfOff) {
    auto bare = Make("Bare");
    bare->SetActive(false);
    auto noDesign = bare->AddComponent<OrbKit::CameraAdapter>();
    bare->SetActive(true);
    EXPECT_TRUE(Logged("CameraFitScreenResolution:: The design size not initialized, disable script."));
    EXPECT_FALSE(noDesign->enabled());

    auto other = Make("Other");
    other->SetActive(false);
    auto noCamera = other->AddComponent<OrbKit::CameraAdapter>();
    noCamera->designWidth = 540;
    noCamera->designHeight = 960;
    other->SetActive(true);
    EXPECT_TRUE(Logged("CameraFitScreenResolution:: This gameObject isn't a Camera, disable script."));
    EXPECT_FALSE(noCamera->enabled());
    // 960 pixels are 9.6 units, and half of that is 4.8. The value is there even though the
    // component has turned itself off.
    EXPECT_FLOAT_EQ(noCamera->designCameraSize, 4.8f);
}

TEST_F(ScreenAdaptationTest, TurningThePhoneIsAnnouncedOnceEachWayAndRefitsCameraAndBackground) {
    Build(1080, 1920);
    auto bg = Make("Background");
    bg->AddComponent<engine::SpriteRenderer>()->sprite = SpriteOf(1080, 1920);  // 10.8 x 19.2 units
    auto resize = bg->AddComponent<BGResize>();
    std::vector<bool> turns;
    DeviceOrientationInfo::instance()->orientationChanged.Add(
        [&](bool landscape) { turns.push_back(landscape); });
    Step(2);
    EXPECT_FALSE(DeviceOrientationInfo::instance()->isLandscape());
    EXPECT_NEAR(resize->transform()->localScale().x, 1.2f, 1e-4f);  // the screen plus a fifth
    EXPECT_NEAR(resize->transform()->localScale().y, 1.2f, 1e-4f);
    EXPECT_EQ(resize->transform()->position(), Vector3(0, 0, 100));

    Screen::SetResolution(1920, 1080);  // what the window does when it is resized
    Step(3);
    // A single entry after five frames: the upright start raised nothing, and the turned screen
    // was not announced again on the later frames.
    EXPECT_EQ(turns, (std::vector<bool>{true}));
    EXPECT_NEAR(camera->orthographicSize, 5.4f, 1e-4f);
    // 19.2 x 10.8 units visible over a 10.8 x 19.2 sprite.
    EXPECT_NEAR(resize->transform()->localScale().x, 19.2f / 10.8f * 1.2f, 1e-4f);
    // Each axis is fitted on its own, so the sprite is stretched rather than kept in proportion:
    // about 2.13 across and 0.675 up.
    EXPECT_NEAR(resize->transform()->localScale().y, 10.8f / 19.2f * 1.2f, 1e-4f);

    Screen::SetResolution(1080, 2340);  // back upright on a taller phone
    Step(2);
    EXPECT_EQ(turns, (std::vector<bool>{true, false}));
    // The taller phone keeps the design's full height of 19.2 units and loses width, so the size
    // is 9.6, the same as at 1080 x 1920.
    EXPECT_NEAR(camera->orthographicSize, 9.6f, 1e-4f);

    // The device reporting its orientation decides even when the window keeps its shape.
    Screen::SetOrientation(engine::ScreenOrientation::LandscapeRight);
    Step(2);
    EXPECT_EQ(turns, (std::vector<bool>{true, false, true}));
    // The orientation is set through a static call, not on an object of this test, so the forced
    // value is taken off again at the end.
    Screen::SetOrientation(engine::ScreenOrientation::AutoRotation);
}

TEST_F(ScreenAdaptationTest, BackgroundsResizeOnlyForANewScreenAndFitWithoutCropping) {
    Build(1080, 1920);
    Step();
    auto bg = Make("Background");
    bg->AddComponent<engine::SpriteRenderer>()->sprite = SpriteOf(1080, 1920);
    auto resize = bg->AddComponent<BGResize>();
    resize->Resize();
    const Vector3 fitted = bg->transform()->localScale();
    // A scale of 3 is one the fit would not give, so it shows whether a resize has written to the
    // transform: Resize must leave it, UnconditionalResize must replace it.
    bg->transform()->SetLocalScale({3, 3, 3});
    resize->Resize();  // the same screen: nothing to do
    EXPECT_EQ(bg->transform()->localScale(), Vector3(3, 3, 3));
    resize->UnconditionalResize();
    EXPECT_EQ(bg->transform()->localScale(), fitted);
    resize->isPortrait = false;
    resize->UnconditionalResize();
    EXPECT_NEAR(bg->transform()->localScale().x, fitted.y, 1e-5f);
    EXPECT_EQ(BGResize::current(), resize);

    // A turn of 270 degrees is the same as one of -90, so angles past the half turn come back
    // negative and 90 stays as it is. The tilt test expects the same -90 from its reading of 270.
    EXPECT_FLOAT_EQ(BGResize::GetAroundNum(270), -90);
    EXPECT_FLOAT_EQ(BGResize::GetAroundNum(90), 90);

    auto square = Make("Square");
    square->AddComponent<engine::SpriteRenderer>()->sprite = SpriteOf(100, 100);  // one unit
    auto fit = square->AddComponent<BGFitResize>();
    Step();
    EXPECT_NEAR(square->transform()->localScale().x, 10.8f, 1e-4f);  // the width limits it
    // 108 pixels are 1.08 units, and 10.8 - 1.08 leaves 9.72. The check is on y although the
    // margin is at the sides: both axes share the smaller fit, which keeps the sprite in
    // proportion. Unlike BGResize, this Resize fits again on an unchanged screen.
    fit->LeftRight = 108;
    fit->Resize();
    EXPECT_NEAR(square->transform()->localScale().y, 9.72f, 1e-4f);
}

TEST_F(ScreenAdaptationTest, ATiltingBackgroundFollowsTheGyroscope) {
    Build(1080, 1920);
    auto bg = Make("Background");
    bg->AddComponent<engine::SpriteRenderer>()->sprite = SpriteOf(1080, 1920);
    auto resize = bg->AddComponent<BGResize>();
    resize->isTilting = true;
    // The first frame with tilting on must enable the gyroscope; only then is a reading queued for
    // the next frame.
    Step();
    EXPECT_TRUE(engine::Input::gyro().enabled());
    engine::Input::Queue(engine::InputEvent::Gyro(engine::Quaternion::Euler(30, 270, 0)));
    Step();
    // The reading's y angle moves the background sideways and its x angle moves it up, at 0.4 and
    // 1.2 units per half turn. So 270, taken as -90, gives -0.2, and 30 gives 0.2.
    EXPECT_NEAR(bg->transform()->position().x, -90.0f / 180 * 0.4f, 1e-3f);
    EXPECT_NEAR(bg->transform()->position().y, 30.0f / 180 * 1.2f, 1e-3f);
}

TEST_F(ScreenAdaptationTest, SortingLayersReachTheTreeAndDecorationsSpin) {
    auto root = Make("Root");
    auto child = Make("Child", root->transform());
    auto own = Make("Own", root->transform());
    auto ownChild = Make("OwnChild", own->transform());
    std::vector<engine::Ref<engine::SpriteRenderer>> r;
    // The order fixes the indexes used below: 0 and 1 are Root and Child, 2 and 3 are Own and
    // OwnChild.
    for (auto* go : {root.get(), child.get(), own.get(), ownChild.get()})
        r.push_back(go->AddComponent<engine::SpriteRenderer>());
    // The nearest helper up the tree decides. Own lies under Root but has a helper itself, so it
    // and its child keep Back while Root's Front reaches only Root and Child.
    own->AddComponent<SortingLayerHelper>()->SortingLayerName = "Back";
    root->AddComponent<SortingLayerHelper>()->SortingLayerName = "Front";
    Step();
    EXPECT_EQ(r[0]->sortingLayerName(), "Front");
    EXPECT_EQ(r[1]->sortingLayerName(), "Front");
    EXPECT_EQ(r[2]->sortingLayerName(), "Back");
    EXPECT_EQ(r[3]->sortingLayerName(), "Back");

    auto spin = Make("Glow")->AddComponent<BacklightController>();
    spin->backlightRotateSpeed = 90;
    // Two frames of half a second make one second, so 90 degrees a second give a quarter turn.
    Step(2, 0.5f);
    EXPECT_NEAR(spin->transform()->localEulerAngles().z, 90, 1e-3f);
}

}  // namespace
