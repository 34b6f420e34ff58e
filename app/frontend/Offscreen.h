#pragma once
// The frame's drawing hooked into the engine's frame: at the Render step (frame step 8) of the frames it is
// asked to, the scene is walked into the draw list and drawn into a frame of the screen's size that can be
// written as a PNG: by the software renderer (the default), or by the GPU back-end and read back
// (UseGpu), so that the same screenshots can be taken of both. What the headless front-end uses for
// `crossroads --screenshot FILE.png`, and what the window front-end presents.
//
//   frontend::Offscreen shot(engine);
//   for (int f = 1; f <= frames; ++f) {
//       if (f == frames) shot.RenderNextFrame();
//       engine.Step(1.0f / 60);
//   }
//   shot.SavePng("frame.png");
#include <string>

#include "app/frontend/Raster.h"
#include "app/frontend/SoftwareRenderer.h"

namespace frontend {
class GpuRenderer;
}

namespace engine {
class Engine;
}

namespace frontend {

class Offscreen {
public:
    explicit Offscreen(engine::Engine& engine);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    void RenderEveryFrame(bool on) { everyFrame_ = on; }
    // Draws with the GPU back-end (its context current) into its offscreen framebuffer and reads the
    // frame back; null: the software renderer.
    void UseGpu(GpuRenderer* gpu) { gpu_ = gpu; }
    // Only the draw list is made (a back-end of the caller's draws it).
    void ListOnly(bool on) { listOnly_ = on; }
    const engine::DrawList& drawList() const { return renderer_.drawList(); }
    void RenderNextFrame() { once_ = true; }
    // Draws now, outside the frame (tools and tests).
    void RenderNow();

    bool hasFrame() const { return rendered_ > 0; }
    int framesRendered() const { return rendered_; }
    const Surface& frame() const { return surface_; }
    SoftwareRenderer& renderer() { return renderer_; }

    // One log line and false when the file cannot be written.
    bool SavePng(const std::string& path) const;

private:
    engine::Engine& engine_;
    int hook_ = 0;
    bool everyFrame_ = false, once_ = false, listOnly_ = false;
    GpuRenderer* gpu_ = nullptr;
    int rendered_ = 0;
    Surface surface_;
    SoftwareRenderer renderer_;
};

bool WriteSurfacePng(const Surface& surface, const std::string& path, std::string& error);

}  // namespace frontend
