// The window front-end on a real X server (Xvfb, started by the test): resizing the window from portrait
// to landscape turns the game's screen, and the screen adaptation refits the camera and the background.
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/frontend/WindowFrontend.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UITypes.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PrivateXServer.h"
#include "ui/BGResize.h"
#include "ui/CameraAdapter.h"
#include "ui/UIKitTypes.h"

extern char** environ;

namespace {

// Resizes the game's window at a given frame, as a user dragging its corner would, and ends the run a few
// frames after the screen took the new size (however long the X server takes to answer).
class WindowResizer : public engine::Component {
public:
    int atFrame = 5, width = 960, height = 540;
    int frames = 0, resizedAt = -1;
    void Update() override {
        ++frames;
        if (frames == atFrame) {
            if (SDL_Window* w = SDL_GetWindowFromID(1)) SDL_SetWindowSize(w, width, height);
        }
        if (resizedAt < 0 && engine::Screen::width() == width && engine::Screen::height() == height)
            resizedAt = frames;
        if (resizedAt >= 0 && frames == resizedAt + 5) engine::Application::Quit();
    }
};

class WindowResizeTest : public test::EngineFixture {
protected:
    void SetUp() override {
        engine::RegisterRenderTypes();
        engine::RegisterUITypes();
        engine::RegisterPhysicsTypes();
        ui::RegisterTypes();
        EngineFixture::SetUp();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        xServer_.Stop();
    }
    // Starts a private X server and points DISPLAY at it; false when there is no Xvfb.
    bool StartServer() { return xServer_.Start(); }

    test::PrivateXServer xServer_;
};

TEST_F(WindowResizeTest, ScreenSizeKeepsTheDensityTheWindowOpenedWith) {
    int w = 0, h = 0;
    frontend::ScreenSizeForWindow(960, 540, 1.0f, w, h);
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 540);
    frontend::ScreenSizeForWindow(480, 270, 2.0f, w, h);  // a window shrunk to fit the display
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 540);
    frontend::ScreenSizeForWindow(0, 10, 1.0f, w, h);
    EXPECT_EQ(w, 1);
}

TEST_F(WindowResizeTest, TurningTheWindowRefitsCameraAndBackground) {
    if (!StartServer()) GTEST_SKIP() << "no Xvfb to open a window on";
    engine::Screen::SetResolution(540, 960);
    auto cam = Make("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->SetActive(false);
    auto camera = cam->AddComponent<engine::Camera>();
    auto adapter = cam->AddComponent<OrbKit::CameraAdapter>();
    adapter->designWidth = 540;
    adapter->designHeight = 960;
    cam->SetActive(true);
    auto bg = Make("Backdrop");
    bg->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::Create(
        std::make_shared<engine::Texture2D>(540, 960), engine::Rect(0, 0, 540, 960), {0.5f, 0.5f}, 100);
    auto resize = bg->AddComponent<BGResize>();
    auto resizer = Make("Resizer")->AddComponent<WindowResizer>();

    frontend::WindowOptions options;
    options.maxFrames = 600;    // a bound; the resizer ends the run
    options.windowWidth = 540;  // no shrinking to the display: one screen pixel per point
    options.windowHeight = 960;
    // The system's video and bus libraries keep per-process allocations that they never free: the leak
    // check leaves out what is allocated while the window runs (the engine's own steps are checked by
    // the headless tests).
    const int status = [&] {
        test::SystemLibrariesMayLeak systemLibraries;
        return frontend::RunWindow(engine(), options);
    }();
    ASSERT_EQ(status, 0);
    EXPECT_GT(resizer->resizedAt, 0);
    EXPECT_EQ(engine::Screen::width(), 960);
    EXPECT_EQ(engine::Screen::height(), 540);
    EXPECT_NEAR(camera->orthographicSize, 2.7f, 1e-4f);  // 9.6 x 5.4 units of the turned design
    EXPECT_NEAR(resize->transform()->localScale().x, 9.6f / 5.4f * 1.2f, 1e-4f);
    EXPECT_NEAR(resize->transform()->localScale().y, 5.4f / 9.6f * 1.2f, 1e-4f);
}

}  // namespace
