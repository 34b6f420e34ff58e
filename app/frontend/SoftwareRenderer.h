#pragma once
// The software back-end: rasterises a frame's draw list (engine/render DrawList) into a Surface, the
// reference for headless runs, screenshots and pixel tests. `Render` walks the running engine's scene into
// the list first (DrawListBuilder) and draws it at the screen's size.
//
//   frontend::SoftwareRenderer renderer;
//   frontend::Surface frame;
//   renderer.Render(frame);                       // after (or inside the Render hook of) Engine::Step
//   uint32_t argb = frame.At(270, 480);
//
// Textures are sampled nearest-neighbour from their premultiplied copies.
#include "app/frontend/DrawListBuilder.h"
#include "app/frontend/Raster.h"
#include "engine/render/DrawList.h"

namespace frontend {

class SoftwareRenderer {
public:
    using Stats = DrawListBuilder::Stats;

    void Render(Surface& surface);
    // Only the scene walk: the list of the screen's size, for another back-end to draw.
    void BuildList();
    const Stats& stats() const { return builder_.stats(); }
    const engine::DrawList& drawList() const { return list_; }

    // Draws a list into the surface (resized to the list's size).
    static void Rasterize(const engine::DrawList& list, Surface& surface);

private:
    DrawListBuilder builder_;
    engine::DrawList list_;
};

}  // namespace frontend
