#pragma once
// The UI sideways: the game's screens are laid out upright (a canvas scaler with an upright reference
// resolution). On a phone turned sideways the frame is wide and low, and the scalers' own blend of width
// and height would leave the canvas too low for the win and lose panels. While the screen is wider than
// high, each such scaler's blend is set so the canvas is kSidewaysHeight reference pixels high: the panels
// fit and the answer buttons stay above 40 CSS px on a 412 px high window. On a phone taller than the
// reference aspect, the blend matches the width, so the top bar's buttons keep their reference spacing and
// never overlap. Otherwise the scene's own blend is restored.
//
//   frontend::WebLayout::Install(engine);   // a frame hook for the page's lifetime
namespace engine {
class Engine;
}

namespace frontend {

class WebLayout {
public:
    static constexpr float kSidewaysHeight = 700;
    static void Install(engine::Engine& engine);
};

}  // namespace frontend
