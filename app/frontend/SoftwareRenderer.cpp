/*
 * Turns a list of draw commands into pixels on the CPU. BuildList has the builder walk the scene
 * into list_ at the screen's size, and Render follows it with Rasterize, which paints the shown
 * commands in list order. Rasterize is static and uses none of the object's state, so a list built
 * elsewhere can be drawn too. Solid fills are written here; the other kinds go to DrawCoverage,
 * DrawTriangle and DrawQuad.
 */
#include "app/frontend/SoftwareRenderer.h"

#include <algorithm>

#include "engine/render/Font.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"

namespace frontend {

using namespace engine;

namespace {

ClipBox ToClip(const PixelBox& b) {
    return {b.x0, b.y0, b.x1, b.y1};
}

// Packs 0xAARRGGBB with alpha forced to 255, so c.a plays no part. Adding 0.5 rounds instead of
// truncating: 0.5 gives 128, and values over 1 stop at 255.
uint32_t Opaque(Color c) {
    auto ch = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return 0xFF000000u | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

// Fits the plain function pointer in QuadShape::keep; the context must point to a DrawRadial, as
// the Quad case sets it.
bool KeepRadial(const void* radial, float s, float t) {
    return static_cast<const DrawRadial*>(radial)->Keeps(s, t);
}

}  // namespace

void SoftwareRenderer::Render(Surface& surface) {
    BuildList();
    Rasterize(list_, surface);
}

void SoftwareRenderer::BuildList() {
    builder_.Build(list_, Screen::width(), Screen::height());
}

void SoftwareRenderer::Rasterize(const DrawList& list, Surface& surface) {
    if (surface.width != list.width() || surface.height != list.height())
        surface.Resize(list.width(), list.height());
    // Cutting each clip to the surface keeps the row arithmetic below inside the pixel buffer.
    const ClipBox frame = ClipBox::Of(surface);
    for (const DrawCommand& c : list.shown()) {
        const ClipBox clip = ToClip(c.clip).Intersect(frame);
        if (clip.Empty()) continue;
        switch (c.kind) {
            case DrawKind::Fill: {
                const uint32_t argb = Opaque(c.color);
                for (int y = clip.y0; y < clip.y1; ++y) {
                    // List y grows upwards while rows are stored top first: in a surface 4 high, y
                    // 0 is row 3.
                    uint32_t* row = surface.pixels.data() + static_cast<size_t>(surface.height - 1 - y) *
                                                                static_cast<size_t>(surface.width);
                    std::fill(row + clip.x0, row + clip.x1, argb);
                }
                break;
            }
            case DrawKind::Glyph:
                DrawCoverage(surface, clip, c.glyph->coverage.data(), c.glyph->width, c.glyph->height, c.x,
                             c.yTop, Tint::From(c.color));
                break;
            case DrawKind::Triangle:
                DrawTriangle(surface, clip, c.origin, c.axisS, c.axisT, Tint::From(c.color));
                break;
            case DrawKind::Quad: {
                QuadShape q;
                q.origin = c.origin;
                q.axisS = c.axisS;
                q.axisT = c.axisT;
                q.u0 = c.u0;
                q.uSpan = c.uSpan;
                q.v0 = c.v0;
                q.vSpan = c.vSpan;
                q.tint = Tint::From(c.color);
                // Declared outside the if because q.tex holds its address until DrawQuad has run.
                TexelView view;
                if (const Texture2D* t = c.texture.texture) {
                    view.texels = t->premultiplied().data();
                    view.stride = t->width();
                    view.x = c.texture.x;
                    view.y = c.texture.y;
                    view.width = c.texture.width;
                    view.height = c.texture.height;
                    view.wrap = c.texture.wrap;
                    q.tex = &view;
                }
                if (c.radial.on) {
                    q.keep = &KeepRadial;
                    q.keepContext = &c.radial;
                    q.keepOrigin = c.radial.origin;
                    q.keepAxisS = c.radial.axisS;
                    q.keepAxisT = c.radial.axisT;
                }
                DrawQuad(surface, clip, q);
                break;
            }
        }
    }
}

}  // namespace frontend
