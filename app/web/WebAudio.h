#pragma once
// The game's sound in the page: after a frame (an EndOfFrame hook), when a chunk can be due, the engine's
// mixer fills what the page's audio output is missing, and the page hands it to an AudioWorklet through
// shared memory or as a message (crossroads-page.js). The page holds the output until the player's first
// tap or key (browsers start sound only on a user activation) and suspends it while the page is hidden.
//
//   frontend::WebAudio::Open(engine);   // once the engine runs; the page may still have no output
namespace engine {
class Engine;
}

namespace frontend {

class WebAudio {
public:
    static constexpr int kChannels = 2;
    static void Open(engine::Engine& engine);
};

}  // namespace frontend
