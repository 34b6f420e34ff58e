#pragma once
// The GPU back-end: draws a frame's draw list with OpenGL ES 3.0 (WebGL 2 in the browser; the same code),
// batched into as few draw calls as the painting order allows: one vertex stream, one shader for every
// command (textured or plain quads, glyphs, flat triangles, radial fills, tiling, clip boxes), and a draw
// call only where the texture page changes. Needs a current context (GlContext natively).
//
//   frontend::GpuRenderer gpu;
//   if (!gpu.Init()) ...                          // one log line: draw in software instead
//   gpu.Draw(list);                               // into the bound framebuffer, list.width() x list.height()
//   gpu.ReadPixels(list.width(), list.height(), surface);   // the frame as the software renderer's Surface
#include <string>
#include <vector>

#include "app/frontend/GpuAtlas.h"
#include "app/frontend/Raster.h"
#include "engine/render/DrawList.h"

namespace frontend {

class GpuRenderer {
public:
    struct Options {
        std::string fragmentShader;  // in place of the built-in one (tests of a failing shader)
        int maxTextureSize = 0;      // below the GPU's own limit (tests of oversized textures); 0: the GPU's
    };
    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
    };

    GpuRenderer() = default;
    explicit GpuRenderer(Options options) : options_(std::move(options)) {}
    ~GpuRenderer();
    GpuRenderer(const GpuRenderer&) = delete;
    GpuRenderer& operator=(const GpuRenderer&) = delete;

    // Compiles and links the shader and makes the buffers; false (one log line) when the shader does not
    // compile or link.
    bool Init();
    bool ready() const { return program_ != 0; }
    // "gpu (<Describe()>)": what the developer overlay shows as the renderer in use.
    const std::string& name() const { return name_; }
    // "OpenGL ES 3.2 Mesa 22.3.6, llvmpipe (LLVM 15.0.6, 256 bits)", from the context.
    static std::string Describe();

    // Draws into the bound framebuffer at (0, 0, list size).
    void Draw(const engine::DrawList& list);
    const Stats& stats() const { return stats_; }
    // The bound framebuffer's pixels as a Surface (rows top-down, opaque).
    static void ReadPixels(int width, int height, Surface& out);

    // A framebuffer of its own at the given size (read-back, letter-boxing); false when it cannot be made.
    bool BindOffscreen(int width, int height);
    // Copies the offscreen frame into the window's framebuffer at (x, y, w, h) of its drawable size.
    void BlitOffscreen(int drawableW, int drawableH, int x, int y, int w, int h);

    // The context was lost with everything in it (the browser's webglcontextlost): forget without
    // calling GL; Init again once it is restored, and every texture is uploaded again when drawn.
    void ContextLost();

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float rect[4];  // the image's texels in the page: x, y, width, height
        float clip[4];  // x0, y0, x1, y1 in frame pixels
        float fill[4];  // radial fill: centre s, t; start; limit (degrees)
        float local[2];
        float flags;
    };
    struct Batch {
        int page = 0;
        int first = 0, count = 0;
    };
    bool Emit(const engine::DrawList& list);
    void Push(int page, const Vertex* v, int n);
    void Release();

    Options options_;
    std::string name_ = "gpu";
    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    int viewLoc_ = -1, pageSizeLoc_ = -1, pageLoc_ = -1;
    unsigned fbo_ = 0, colour_ = 0;
    int fboW_ = 0, fboH_ = 0;
    size_t vboBytes_ = 0;
    GpuAtlas atlas_;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    engine::Color clear_;  // what the frame is cleared to: black, or the opaque colour that covers it
    Stats stats_;
};

}  // namespace frontend
