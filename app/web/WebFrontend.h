#pragma once
// The browser front-end: the page's animation frames step the engine, the software renderer's frame is
// copied into the page's canvas, and the canvas' pointer, touch, wheel and key events, the page's focus
// and visibility reach the engine the way the window's do natively. The frame takes the window's shape,
// its long side kFrameLongSide pixels. The persistent data folder lives in the browser's IndexedDB (IDBFS)
// and is written back when the settings change (WebStorage), the sound goes to the page's audio output
// (WebAudio).
//
//   auto engine = std::make_unique<engine::Engine>(config);
//   ... register types, load the first scene ...
//   frontend::RunInBrowser(std::move(engine), options);   // returns at once; the page drives the frames
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace engine {
class Engine;
}

namespace frontend {

struct WebOptions {
    // Manual stepping (the browser test): frames run only when the page calls crossroads.step(n), each
    // 1/60 s long, so a frame can be compared with the native --screenshot of the same frame.
    bool manualSteps = false;
    std::string dataDir;     // the mounted persistent folder, written back to IndexedDB
    bool fixedSize = false;  // the frame keeps the size the page asked for (size=WxH), whatever the window
    std::function<void()> onQuit;  // after the game quit (its last frame ran)
};

// The frame's long side in pixels: the design's height, so a phone held upright shows the upright layout.
constexpr int kFrameLongSide = 960;
// The frame for a window of this many CSS pixels: its shape, the long side kFrameLongSide.
std::pair<int, int> FrameSizeFor(int cssWidth, int cssHeight);

// Takes the engine over for the page's lifetime and starts the animation-frame loop.
void RunInBrowser(std::unique_ptr<engine::Engine> engine, const WebOptions& options);

}  // namespace frontend
