#pragma once
// The browser front-end: the page's animation frames step the engine and each frame's draw list is drawn
// into the page's canvas by the GPU back-end (WebGL 2; the software renderer and putImageData when no
// WebGL 2 context can be had, its shader fails, or the page asks for it), at the canvas' backing-store
// size (the page makes it its CSS size x devicePixelRatio: the device's own pixels; or size=WxH), and only
// when something changed. A lost WebGL context is made again on webglcontextrestored (everything uploaded
// again). The canvas' pointer, touch, wheel and key events, the page's focus and visibility reach the
// engine the way the window's do natively. The persistent data folder lives in the browser's IndexedDB
// (IDBFS) and is written back when the settings change (WebStorage); the sound goes to the page's audio
// output (WebAudio); a phone turned sideways keeps the upright play area (WebLayout).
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
    std::string dataDir;           // the mounted persistent folder, written back to IndexedDB
    bool software = false;         // draw with the software renderer (renderer=software)
    bool fixedSize = false;        // the page fixed the frame's size (size=WxH), whatever the window
    std::function<void()> onQuit;  // after the game quit (its last frame ran)
};

// Takes the engine over for the page's lifetime and starts the animation-frame loop.
void RunInBrowser(std::unique_ptr<engine::Engine> engine, const WebOptions& options);

}  // namespace frontend
