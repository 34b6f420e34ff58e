/*
 * Builds a frame's draw list when the engine reaches its Render step, or when RenderNow is called
 * directly, then turns it into pixels. The GPU path draws and reads back into the same surface the
 * software path fills, so SavePng works alike for both. Each drawn frame also reports its
 * statistics.
 */
#include "app/frontend/Offscreen.h"

#include "app/frontend/GpuRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/DrawStats.h"
#include "engine/render/PngCodec.h"

namespace frontend {

Offscreen::Offscreen(engine::Engine& engine) : engine_(engine) {
    hook_ = engine_.AddFrameHook(engine::FramePhase::Render, [this] {
        if (!everyFrame_ && !once_) return;
        // Cleared before drawing, so one RenderNextFrame request yields one frame.
        once_ = false;
        RenderNow();
    });
}

Offscreen::~Offscreen() {
    engine_.RemoveFrameHook(hook_);
}

void Offscreen::RenderNow() {
    renderer_.BuildList();
    const engine::DrawList& list = renderer_.drawList();
    engine::DrawStats stats;
    stats.presented = true;
    // A framebuffer that cannot be made falls through to the software renderer, unless only the
    // list is wanted.
    if (gpu_ && gpu_->BindOffscreen(list.width(), list.height())) {
        gpu_->Draw(list);
        GpuRenderer::ReadPixels(list.width(), list.height(), surface_);
        stats.renderer = gpu_->name();
        stats.drawCalls = gpu_->stats().drawCalls;
        stats.triangles = gpu_->stats().triangles;
        engine::DrawStats::Report(stats);
    } else if (!listOnly_) {
        SoftwareRenderer::Rasterize(list, surface_);
        stats.drawCalls = static_cast<int>(list.commands().size());
        // An estimate that takes each command as one quad of two triangles.
        stats.triangles = 2 * stats.drawCalls;
        engine::DrawStats::Report(stats);
    }
    ++rendered_;
}

bool WriteSurfacePng(const Surface& surface, const std::string& path, std::string& error) {
    std::vector<uint8_t> rgba;
    surface.ToRgba(rgba);
    return engine::WritePng(path, rgba.data(), surface.width, surface.height, error);
}

bool Offscreen::SavePng(const std::string& path) const {
    if (!hasFrame()) {
        engine::Log::Error("screenshot: no frame was drawn");
        return false;
    }
    std::string error;
    if (!WriteSurfacePng(surface_, path, error)) {
        engine::Log::Error("screenshot: " + error);
        return false;
    }
    engine::Log::Info("screenshot: wrote " + path);
    return true;
}

}  // namespace frontend
