/*
 * Opens the context before the renderer, whose shader needs it; either step failing returns false.
 */
#include "app/frontend/HeadlessGpu.h"

#include "engine/core/Log.h"

namespace frontend {

bool HeadlessGpu::Open() {
    std::string error;
    if (!context.Open("Crossroads (off-screen)", 64, 64, true, 0, error)) {
        engine::Log::Warning("gpu: no OpenGL ES 3 context (" + error + "); drawing in software");
        return false;
    }
    if (!renderer.Init()) {  // its log line says why
        // Frees the context too, so a failed Open leaves nothing half open.
        context.Close();
        return false;
    }
    engine::Log::Info("gpu: " + GpuRenderer::Describe());
    return true;
}

}  // namespace frontend
