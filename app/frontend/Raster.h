#pragma once
// The software rasteriser's primitives: a frame of 0xAARRGGBB pixels, and the few ways to put pixels into
// it: a textured (or plain) parallelogram, a glyph's coverage bitmap, a flat triangle. Every primitive takes
// a clip rectangle and blends premultiplied colour over the frame, one span per row, with no per-pixel
// calls through pointers.
//
// Screen coordinates are pixels with the origin at the bottom-left (y up); the frame's rows run top-down.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace frontend {

struct Surface {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows top-down
    void Resize(int w, int h);
    void Clear(uint32_t argb);
    // RGBA bytes, opaque, rows top-down (what PNG files hold).
    void ToRgba(std::vector<uint8_t>& out) const;
    uint32_t At(int x, int yFromBottom) const;
};

// Half-open pixel box, in screen coordinates (origin bottom-left).
struct ClipBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    static ClipBox Of(const Surface& s) { return {0, 0, s.width, s.height}; }
    ClipBox Intersect(const ClipBox& o) const;
    static ClipBox FromRect(float xmin, float ymin, float xmax, float ymax);
};

// A part of a texture: premultiplied 0xAARRGGBB texels, rows top-down.
struct TexelView {
    const uint32_t* texels = nullptr;
    int stride = 0;
    int x = 0, y = 0, width = 0, height = 0;  // the sub-rectangle that may be sampled
    bool wrap = false;                        // repeat instead of clamping (tiled images)
};

// 0..256 per channel, colour premultiplied by alpha.
struct Tint {
    uint32_t r = 256, g = 256, b = 256, a = 256;
    static Tint From(engine::Color c);
    bool Invisible() const { return a == 0; }
};

// A parallelogram: screen point = origin + s * axisS + t * axisT for s, t in [0, 1). Texel coordinates
// follow u = u0 + s * uSpan, v = v0 + t * vSpan (texel units, v down the texture). With no texels, the
// quad is filled with the tint.
struct QuadShape {
    engine::Vector2 origin, axisS, axisT;
    float u0 = 0, uSpan = 0, v0 = 0, vSpan = 0;
    const TexelView* tex = nullptr;
    Tint tint;
    // An optional per-pixel keep test in the parameters of a larger quad (radial fills).
    bool (*keep)(const void* context, float s, float t) = nullptr;
    const void* keepContext = nullptr;
    engine::Vector2 keepOrigin, keepAxisS, keepAxisT;
};

void DrawQuad(Surface& surface, const ClipBox& clip, const QuadShape& q);

// A coverage bitmap (0..255, rows top-down) whose top-left pixel lands at (x, yTop) of the screen.
void DrawCoverage(Surface& surface, const ClipBox& clip, const uint8_t* coverage, int width, int height,
                  int x, int yTop, Tint tint);

// A flat triangle (either winding).
void DrawTriangle(Surface& surface, const ClipBox& clip, engine::Vector2 a, engine::Vector2 b,
                  engine::Vector2 c, Tint tint);

}  // namespace frontend
