#pragma once
// One frame's drawing as a flat list of commands, in painting order: what the scene walk of the front-end
// (app/frontend DrawListBuilder) produces and what both drawing back-ends consume: the software rasteriser
// (the reference) and the GPU back-end (OpenGL ES 3 / WebGL 2). Coordinates are frame pixels with the origin
// at the bottom-left (y up); every command carries the pixel box it is clipped to.
//
//   DrawList list;
//   list.Begin(540, 960);
//   list.Fill({0, 0, 540, 960}, Color::black());
//   DrawCommand& quad = list.Quad(clip, origin, axisS, axisT, tint);
//   quad.texture = {texture.get(), 0, 0, 64, 64};  // samples texels [u0, u0 + uSpan) x [v0, v0 + vSpan)
//   if (list.Fingerprint() == lastPresented) ...    // nothing changed: present nothing new
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Texture2D;
struct Glyph;

// Half-open box of pixels whose centres lie inside.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    PixelBox Intersect(const PixelBox& o) const;
    static PixelBox FromRect(float xmin, float ymin, float xmax, float ymax);
};

// The part of a texture a quad samples (texels, from the texture's top-left).
struct DrawTexture {
    const Texture2D* texture = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    bool wrap = false;  // repeat (tiled images) instead of clamping at the edges
};

// A radial fill: of the quad, only the points (s, t) of the fill's own parallelogram whose direction from
// `centre` lies within `limit` degrees of `start`, going the fill's way round, are drawn.
struct DrawRadial {
    bool on = false;
    Vector2 origin, axisS, axisT;  // the parallelogram (s, t) is measured in
    Vector2 centre;
    float start = 0, limit = 360;
    bool clockwise = false;
    bool Keeps(float s, float t) const;
};

enum class DrawKind : uint8_t {
    Fill,      // the clip box in an opaque colour (a camera's background)
    Quad,      // a parallelogram: origin + s * axisS + t * axisT, s and t in [0, 1), plain or textured
    Glyph,     // a glyph's coverage, its top-left pixel at (x, yTop)
    Triangle,  // a flat triangle (either winding)
};

struct DrawCommand {
    DrawKind kind = DrawKind::Quad;
    PixelBox clip;
    Color color = Color::white();  // tint (not premultiplied); clamped to 0..1 by the back-ends
    // Quad: the parallelogram and, for a textured one, the texels it spans (v runs down the texture).
    Vector2 origin, axisS, axisT;
    float u0 = 0, uSpan = 0, v0 = 0, vSpan = 0;
    DrawTexture texture;
    DrawRadial radial;
    // Glyph.
    const Glyph* glyph = nullptr;
    int x = 0, yTop = 0;
    // Triangle: origin, axisS and axisT are its three corners.
};

class DrawList {
public:
    void Begin(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    // The commands the frame shows: from the last one that paints the whole frame opaque (a camera's clear,
    // a full-screen opaque panel) on. What lies under it is never seen, so the back-ends do not draw it and
    // it is no part of the fingerprint: a level moving behind a full-screen menu changes nothing on screen.
    std::span<const DrawCommand> shown() const;
    // Whether the command paints every pixel of this frame with an opaque colour (what starts shown()).
    bool Covers(const DrawCommand& c) const;

    void Fill(const PixelBox& clip, Color color);
    DrawCommand& Quad(const PixelBox& clip, Vector2 origin, Vector2 axisS, Vector2 axisT, Color tint);
    void Glyph(const PixelBox& clip, const engine::Glyph& glyph, int x, int yTop, Color tint);
    void Triangle(const PixelBox& clip, Vector2 a, Vector2 b, Vector2 c, Color color);

    // A digest of everything the frame shows (the shown commands, texture contents by version, glyphs):
    // equal fingerprints draw equal frames.
    uint64_t Fingerprint() const;

private:
    // A new command of the kind, with its clip and colour; the caller fills in the rest.
    DrawCommand& Add(DrawKind kind, const PixelBox& clip, Color color);
    int width_ = 0, height_ = 0;
    std::vector<DrawCommand> commands_;
};

}  // namespace engine
