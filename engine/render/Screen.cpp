/*
 * Holds one process-wide set of screen settings that the static Screen methods read and write
 * through S(). The first access registers a reset hook that puts the defaults back between engine
 * runs. Orientation and device orientation are worked out from the current size on each read
 * unless one was set explicitly, so a new resolution can change both.
 */
#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

namespace {

struct State {
    int width = Screen::kDefaultWidth, height = Screen::kDefaultHeight;
    bool fullScreen = false;
    float dpi = 160;
    int refreshRate = 60;
    ScreenOrientation orientation = ScreenOrientation::AutoRotation;
    DeviceOrientation device = DeviceOrientation::Unknown;
    // Separate from device, so that a reported Unknown is still returned instead of the guess from
    // the screen's shape.
    bool deviceReported = false;
    bool hooked = false;
};

State& S() {
    static State s;
    if (!s.hooked) {
        // Stays true across resets, so the hook is registered once per process.
        s.hooked = true;
        // The screen is configured per run; the next engine starts from the phone defaults.
        Engine::AddResetHook([] {
            State fresh;
            fresh.hooked = true;  // assigned in one go: S() must not see hooked == false and hook again
            S() = fresh;
        });
    }
    return s;
}

// A square screen counts as tall, so 500 x 500 reads as portrait.
bool Tall() {
    return S().height >= S().width;
}

}  // namespace

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}
void Screen::SetResolution(int w, int h, bool full) {
    State& s = S();
    s.width = std::max(w, 1);
    s.height = std::max(h, 1);
    s.fullScreen = full;
}
bool Screen::fullScreen() {
    return S().fullScreen;
}
float Screen::dpi() {
    return S().dpi;
}
void Screen::SetDpi(float d) {
    S().dpi = d;
}
int Screen::refreshRate() {
    return S().refreshRate;
}
// Zero or a negative rate falls back to 60.
void Screen::SetRefreshRate(int hz) {
    S().refreshRate = hz > 0 ? hz : 60;
}
Rect Screen::safeArea() {
    return {0, 0, static_cast<float>(S().width), static_cast<float>(S().height)};
}

ScreenOrientation Screen::orientation() {
    State& s = S();
    if (s.orientation != ScreenOrientation::AutoRotation) return s.orientation;
    return Tall() ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}
void Screen::SetOrientation(ScreenOrientation o) {
    S().orientation = o;
}

DeviceOrientation Screen::deviceOrientation() {
    State& s = S();
    if (s.deviceReported) return s.device;
    return Tall() ? DeviceOrientation::Portrait : DeviceOrientation::LandscapeLeft;
}
void Screen::SetDeviceOrientation(DeviceOrientation o) {
    S().device = o;
    S().deviceReported = true;
}

}  // namespace engine
