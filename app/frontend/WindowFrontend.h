#pragma once
// The window front-end (SDL2): draws each frame's draw list with the GPU back-end (an OpenGL ES 3 context;
// the software renderer when none can be had, or when asked) at the screen's size, which follows the
// window's drawable pixels (high-DPI aware), letter-boxed when it does not (black bars keep the phone's
// aspect). A frame in which nothing changed presents nothing new. It feeds mouse, touch, keys and a game
// controller's buttons to Input (positions mapped into the screen), and steps the engine at the display's
// rate with measured frame times (clamped to 1..100 ms). Closing the window, or Application::Quit, ends
// the loop; focus and minimising reach the components as focus and pause.
//
//   frontend::WindowOptions options;
//   options.maxFrames = -1;                      // until closed
//   int status = frontend::RunWindow(engine, options);   // -1: no window could be opened
#include <functional>
#include <string>

namespace engine {
class Engine;
}

namespace frontend {

enum class RendererChoice { Gpu, Software };

// "gpu" or "software"; false for anything else.
bool ParseRendererChoice(const std::string& text, RendererChoice& out);

struct WindowOptions {
    RendererChoice renderer = RendererChoice::Gpu;  // gpu falls back to software (one log line)
    std::string title = "Crossroads";
    long maxFrames = -1;                    // stop after this many frames (-1: until closed)
    int windowWidth = 0, windowHeight = 0;  // 0: the screen's size, shrunk to fit the display
    std::string screenshotPath;             // written after the last frame when set
    // Seconds since the start, for frame times and the engine's real time (default: the performance
    // counter). A clock of one's own also turns off the pacing sleep, which only means anything against
    // the wall clock.
    std::function<double()> clock;
    // Called at the top of every frame, before the window's events are read (scripted sessions push
    // their SDL events here).
    std::function<void(long frame)> beforeFrame;
    // A window resized by the user resizes the game's screen with it (a phone turned, a taller phone), at
    // the density it opened with; off: the screen keeps its size, letter-boxed into the window.
    bool screenFollowsWindow = true;
    // No sound card: the game plays on the silent device (same timing, nothing heard).
    bool mute = false;
};

// The screen for a window of windowW x windowH points at `density` screen pixels per point: what a resize
// gives the game (each side at least 1 pixel).
void ScreenSizeForWindow(int windowW, int windowH, float density, int& screenW, int& screenH);

// Whether a display seems to be there (DISPLAY or WAYLAND_DISPLAY set).
bool DisplayAvailable();

// Runs until the window closes, the game quits or maxFrames passed. Returns 0, or -1 (with one log line)
// when no window could be opened, so that the caller can run headless instead.
int RunWindow(engine::Engine& engine, const WindowOptions& options);

}  // namespace frontend
