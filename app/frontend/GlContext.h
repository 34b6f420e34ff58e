#pragma once
// An SDL window with an OpenGL ES 3.0 context, made current: the window front-end's (shown) and the one
// that off-screen GPU drawing runs in (hidden: screenshots, the parity test, benchmarks). Asks for ES 3.0
// through SDL's EGL path (Mesa's llvmpipe under Xvfb answers with ES 3.2).
//
//   frontend::GlContext gl;
//   std::string error;
//   if (!gl.Open("Crossroads", 540, 960, /*hidden=*/true, 0, error)) ...   // no context: draw in software
#include <cstdint>
#include <string>

struct SDL_Window;

namespace frontend {

class GlContext {
public:
    GlContext() = default;
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // False with the reason when no window or no ES 3 context can be had (nothing is left open).
    bool Open(const std::string& title, int width, int height, bool hidden, uint32_t windowFlags,
              std::string& error);
    void Close();
    bool open() const { return context_ != nullptr; }
    SDL_Window* window() const { return window_; }
    void DrawableSize(int& width, int& height) const;
    // Vertical sync for Swap; false when the driver has none.
    bool SetVsync(bool on);
    void Swap();

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool video_ = false;
};

}  // namespace frontend
