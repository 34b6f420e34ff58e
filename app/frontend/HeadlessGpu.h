#pragma once
// The GPU back-end without a window to show: a hidden window's OpenGL ES 3 context and the renderer in it,
// for GPU screenshots (`crossroads --renderer gpu --screenshot`), the parity test and the benchmarks.
//
//   frontend::HeadlessGpu gpu;
//   if (gpu.Open()) shot.UseGpu(&gpu.renderer);      // else: one log line, the software renderer draws
#include <string>

#include "app/frontend/GlContext.h"
#include "app/frontend/GpuRenderer.h"

namespace frontend {

struct HeadlessGpu {
    GlContext context;
    GpuRenderer renderer;  // declared after the context: destroyed while it is still there

    HeadlessGpu() = default;
    explicit HeadlessGpu(GpuRenderer::Options options) : renderer(std::move(options)) {}
    // False (one log line) when no context can be had or the shader fails: draw in software.
    bool Open();
};

}  // namespace frontend
