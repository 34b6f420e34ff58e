#pragma once
// The screen the game draws on: its size in pixels (a phone's portrait 540 x 960 unless the front-end or
// the command line says otherwise), density, orientation and the device's physical orientation.
//
//   float aspect = float(Screen::width()) / Screen::height();
//   if (Screen::orientation() == ScreenOrientation::LandscapeLeft) ...
//   Screen::SetResolution(1080, 1920);          // what the front-end does when the window changes
//
// Without an explicit orientation the screen reports Portrait when it is at least as tall as it is wide,
// LandscapeLeft otherwise; the device orientation follows the same rule until a device reports one.
#include "engine/math/Rect.h"

namespace engine {

enum class ScreenOrientation {
    Unknown,
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    AutoRotation
};
enum class DeviceOrientation {
    Unknown,
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    FaceUp,
    FaceDown
};

class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    static int width();
    static int height();
    // Sizes below 1 are raised to 1.
    static void SetResolution(int width, int height, bool fullScreen = false);
    static bool fullScreen();
    static float dpi();
    static void SetDpi(float dpi);
    static int refreshRate();
    static void SetRefreshRate(int hz);
    static Rect safeArea();

    static ScreenOrientation orientation();
    // AutoRotation returns to following the screen's shape.
    static void SetOrientation(ScreenOrientation o);
    static DeviceOrientation deviceOrientation();
    static void SetDeviceOrientation(DeviceOrientation o);
};

}  // namespace engine
