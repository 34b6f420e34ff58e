#pragma once
// The game's sound in the page: once per frame (an EndOfFrame hook) the engine's mixer fills what the page's
// audio output is missing, and the page hands it to an AudioWorklet (crossroads-page.js). The page holds
// the output until the player's first tap or key (browsers start sound only on a user activation) and
// suspends it while the page is hidden.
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
