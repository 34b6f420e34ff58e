/*
 * Fills shapes into a frame one pixel row at a time. For each row the quad and triangle code
 * solves the shape's edge conditions for x with Narrow, which leaves one span of pixels, and cuts
 * that span to the clip box; glyph bitmaps are copied over row by row instead. Pixels that are not
 * plain copies go through Blend, which expects colour premultiplied by alpha and leaves the frame
 * opaque. Tint factors run 0..256 while colour channels run 0..255, so values are capped where the
 * two meet.
 */
#include "app/frontend/Raster.h"

#include <algorithm>
#include <cmath>

namespace frontend {

using engine::Vector2;

namespace {

// Scales a channel by a 0..256 factor with rounding. Factor 256 changes nothing: 255 * 256 + 128 =
// 65408, and >> 8 gives 255.
inline uint32_t Mul(uint32_t c, uint32_t f) {
    return (c * f + 128) >> 8;
}
// Divides by 255 without a division, exact for products of two channels: 65025 gives (65025 + 1 +
// 254) >> 8 = 255.
inline uint32_t Div255(uint32_t x) {
    return (x + 1 + (x >> 8)) >> 8;
}

// dst = src + dst x (1 - srcAlpha), all premultiplied.
inline void Blend(uint32_t& dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (a >= 255) {
        dst = 0xFF000000u | (r << 16) | (g << 8) | b;
        return;
    }
    uint32_t inv = 255 - a;
    uint32_t d = dst;
    uint32_t dr = r + Div255(((d >> 16) & 255) * inv);
    uint32_t dg = g + Div255(((d >> 8) & 255) * inv);
    uint32_t db = b + Div255((d & 255) * inv);
    // The caps stop a sum above 255 from carrying into the neighbouring channel's bits.
    dst = 0xFF000000u | (std::min(dr, 255u) << 16) | (std::min(dg, 255u) << 8) | std::min(db, 255u);
}

// Maps 1.0 to 256 rather than 255, so that full strength is the identity in Mul.
inline uint32_t ToFactor(float v) {
    return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 256.0f + 0.5f);
}

// The open interval of x (pixel centres) where lo <= k * x + m < hi.
void Narrow(float k, float m, float lo, float hi, float& xa, float& xb) {
    // With no slope the whole row is either inside or outside; xa = 1, xb = 0 marks it empty for
    // the caller's xa >= xb test.
    if (std::fabs(k) < 1e-12f) {
        if (m < lo || m >= hi) xa = 1, xb = 0;
        return;
    }
    float a = (lo - m) / k, b = (hi - m) / k;
    // A negative slope reverses the ends: k = -0.5, m = 2 with limits 0 and 1 gives 4 and 2,
    // swapped to 2..4.
    if (a > b) std::swap(a, b);
    xa = std::max(xa, a);
    xb = std::min(xb, b);
}

// The % operator keeps the sign of i, so -1 with n = 4 gives -1 and is moved up to 3.
inline int WrapIndex(int i, int n) {
    int r = i % n;
    return r < 0 ? r + n : r;
}

}  // namespace

// Discards the old picture and starts in opaque black; a size below 1 becomes 1, so the frame has
// at least one pixel.
void Surface::Resize(int w, int h) {
    width = std::max(w, 1);
    height = std::max(h, 1);
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF000000u);
}

void Surface::Clear(uint32_t argb) {
    std::fill(pixels.begin(), pixels.end(), argb | 0xFF000000u);
}

void Surface::ToRgba(std::vector<uint8_t>& out) const {
    out.resize(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        uint32_t p = pixels[i];
        out[i * 4] = static_cast<uint8_t>(p >> 16);
        out[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
        out[i * 4 + 2] = static_cast<uint8_t>(p);
        out[i * 4 + 3] = 255;
    }
}

// Takes y from the bottom, unlike the stored rows. Outside the frame it returns 0, whose zero
// alpha sets it apart from the opaque pixels drawn here.
uint32_t Surface::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return pixels[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

// Disjoint boxes give a result with its ends crossed, which Empty() also reports as empty.
ClipBox ClipBox::Intersect(const ClipBox& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

// Boxes that share an edge neither overlap nor leave a gap: an edge at 10.5 ends one box at x1 =
// 10 and starts the next at x0 = 10.
ClipBox ClipBox::FromRect(float xmin, float ymin, float xmax, float ymax) {
    // Pixels whose centres lie inside.
    return {static_cast<int>(std::ceil(xmin - 0.5f)), static_cast<int>(std::ceil(ymin - 0.5f)),
            static_cast<int>(std::ceil(xmax - 0.5f)), static_cast<int>(std::ceil(ymax - 0.5f))};
}

// Colour is multiplied by alpha here, once, as Blend needs it: (1, 0.5, 0, 0.5) becomes r 128, g
// 64, b 0, a 128.
Tint Tint::From(engine::Color c) {
    float a = std::clamp(c.a, 0.0f, 1.0f);
    return {ToFactor(c.r * a), ToFactor(c.g * a), ToFactor(c.b * a), ToFactor(a)};
}

// Works backwards from the screen: the inverse of the two axes turns a pixel centre into s and t,
// which select the span and then the texel.
void DrawQuad(Surface& surface, const ClipBox& clipIn, const QuadShape& q) {
    if (q.tint.Invisible()) return;
    ClipBox clip = clipIn.Intersect(ClipBox::Of(surface));
    if (clip.Empty()) return;
    // The signed area of the parallelogram. Near zero the axes have collapsed onto a line and the
    // divisions by det below would blow up.
    const float det = q.axisS.x * q.axisT.y - q.axisS.y * q.axisT.x;
    if (std::fabs(det) < 1e-9f) return;
    // Bounding box of the parallelogram.
    Vector2 c[4] = {q.origin, q.origin + q.axisS, q.origin + q.axisT, q.origin + q.axisS + q.axisT};
    float minY = c[0].y, maxY = c[0].y;
    for (auto& p : c) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    // The rows are rounded outwards; one whose centre misses the shape is dropped later by its
    // empty span.
    int rowLo = std::max(clip.y0, static_cast<int>(std::floor(minY)));
    int rowHi = std::min(clip.y1, static_cast<int>(std::ceil(maxY)));
    // s = A x + B(y), t = C x + D(y)
    const float A = q.axisT.y / det, C = -q.axisS.y / det;
    const float dudx = A * q.uSpan, dvdx = C * q.vSpan;
    const float kdet = q.keep ? q.keepAxisS.x * q.keepAxisT.y - q.keepAxisS.y * q.keepAxisT.x : 1.0f;
    const TexelView* tex = q.tex;
    const Tint tint = q.tint;
    const bool opaqueTint = tint.r == 256 && tint.g == 256 && tint.b == 256 && tint.a == 256;
    for (int y = rowLo; y < rowHi; ++y) {
        const float cy = static_cast<float>(y) + 0.5f;
        const float ry = cy - q.origin.y;
        // s(x) = ((x - ox) * aT.y - ry * aT.x) / det
        const float B = (-q.origin.x * q.axisT.y - ry * q.axisT.x) / det;
        const float D = (q.axisS.x * ry + q.origin.x * q.axisS.y) / det;
        float xa = -1e30f, xb = 1e30f;
        Narrow(A, B, 0.0f, 1.0f, xa, xb);
        Narrow(C, D, 0.0f, 1.0f, xa, xb);
        if (xa >= xb) continue;
        // Pixel x has its centre at x + 0.5, so a span from 2.3 to 5.5 covers pixels 2 to 4.
        // Including the left end but not the right keeps quads with a common edge from both
        // drawing a pixel.
        int x0 = std::max(clip.x0, static_cast<int>(std::ceil(xa - 0.5f)));
        int x1 = std::min(clip.x1, static_cast<int>(std::ceil(xb - 0.5f)));
        if (x0 >= x1) continue;
        // Screen row 0 is the last row in memory.
        uint32_t* row = surface.pixels.data() +
                        static_cast<size_t>(surface.height - 1 - y) * static_cast<size_t>(surface.width);
        float cx = static_cast<float>(x0) + 0.5f;
        float s = A * cx + B, t = C * cx + D;
        float u = q.u0 + s * q.uSpan, v = q.v0 + t * q.vSpan;
        if (tex && !tex->wrap && !q.keep) {
            // The common case (every sprite and most widgets): texel steps in 16.16 fixed point.
            const uint32_t* base =
                tex->texels + static_cast<size_t>(tex->y) * static_cast<size_t>(tex->stride) + tex->x;
            const int maxU = tex->width - 1, maxV = tex->height - 1;
            const size_t stride = static_cast<size_t>(tex->stride);
            // Texel 3.5 is held as 229376, and >> 16 gives 3. The integer part has 16 bits with
            // its sign, so coordinates must stay within -32768..32767.
            int32_t fu = static_cast<int32_t>(u * 65536.0f), fv = static_cast<int32_t>(v * 65536.0f);
            const int32_t dfu = static_cast<int32_t>(dudx * 65536.0f),
                          dfv = static_cast<int32_t>(dvdx * 65536.0f);
            for (int x = x0; x < x1; ++x, fu += dfu, fv += dfv) {
                // Rounding in the start and the steps can land just outside the image; the clamp
                // keeps reads within the view.
                int iu = std::clamp(fu >> 16, 0, maxU), iv = std::clamp(fv >> 16, 0, maxV);
                uint32_t texel = base[static_cast<size_t>(iv) * stride + static_cast<size_t>(iu)];
                uint32_t a = texel >> 24;
                if (a == 0) continue;
                if (opaqueTint) {
                    // Nothing of the frame shows through and the tint is the identity, so the
                    // texel is stored as it is.
                    if (a == 255) {
                        row[x] = texel;
                        continue;
                    }
                    Blend(row[x], (texel >> 16) & 255, (texel >> 8) & 255, texel & 255, a);
                    continue;
                }
                uint32_t ta = Mul(a, tint.a);
                if (ta == 0) continue;
                uint32_t r = Mul((texel >> 16) & 255, tint.r), g = Mul((texel >> 8) & 255, tint.g),
                         b = Mul(texel & 255, tint.b);
                // Colour and alpha are rounded separately, so colour is capped at alpha to stay
                // validly premultiplied.
                Blend(row[x], std::min(r, ta), std::min(g, ta), std::min(b, ta), ta);
            }
            continue;
        }
        if (!tex && !q.keep) {
            // Factors double as colour here, so 256 has to come down to 255, the highest channel
            // value.
            uint32_t a = std::min(tint.a, 255u);
            uint32_t r = std::min(tint.r, a), g = std::min(tint.g, a), b = std::min(tint.b, a);
            for (int x = x0; x < x1; ++x) Blend(row[x], r, g, b, a);
            continue;
        }
        // The general path, for repeating textures and keep tests. The steps sit in the loop
        // header so that a skipped pixel still advances the texel position.
        for (int x = x0; x < x1; ++x, s += A, t += C, u += dudx, v += dvdx) {
            if (q.keep) {
                // The same inverse mapping as for s and t, but against the larger quad, so a piece
                // of it is tested by its place in the whole.
                Vector2 rel = Vector2{static_cast<float>(x) + 0.5f, cy} - q.keepOrigin;
                float ks = (rel.x * q.keepAxisT.y - rel.y * q.keepAxisT.x) / kdet;
                float kt = (q.keepAxisS.x * rel.y - q.keepAxisS.y * rel.x) / kdet;
                if (!q.keep(q.keepContext, ks, kt)) continue;
            }
            // Opaque white, so an untextured quad comes out in the tint's own colour.
            uint32_t texel = 0xFFFFFFFFu;
            if (tex) {
                // floor, not a plain cast, which would round -0.25 to texel 0; floor gives -1,
                // which wraps to the last texel.
                int iu = static_cast<int>(std::floor(u)), iv = static_cast<int>(std::floor(v));
                if (tex->wrap) {
                    iu = WrapIndex(iu, tex->width), iv = WrapIndex(iv, tex->height);
                } else {
                    iu = std::clamp(iu, 0, tex->width - 1), iv = std::clamp(iv, 0, tex->height - 1);
                }
                texel = tex->texels[static_cast<size_t>(tex->y + iv) * static_cast<size_t>(tex->stride) +
                                    static_cast<size_t>(tex->x + iu)];
                if ((texel >> 24) == 0) continue;
            }
            uint32_t a = texel >> 24, r = (texel >> 16) & 255, g = (texel >> 8) & 255, b = texel & 255;
            if (!opaqueTint) {
                a = Mul(a, tint.a), r = Mul(r, tint.r), g = Mul(g, tint.g), b = Mul(b, tint.b);
                if (a == 0) continue;
            }
            Blend(row[x], std::min(r, a), std::min(g, a), std::min(b, a), a);
        }
    }
}

// Draws the bitmap unscaled, one coverage byte per pixel; coverage scales the tint's colour and
// alpha alike, so the result stays premultiplied.
void DrawCoverage(Surface& surface, const ClipBox& clipIn, const uint8_t* coverage, int w, int h, int x,
                  int yTop, Tint tint) {
    if (tint.Invisible() || w <= 0 || h <= 0) return;
    ClipBox clip = clipIn.Intersect(ClipBox::Of(surface));
    for (int j = 0; j < h; ++j) {
        int y = yTop - j;  // screen row of bitmap row j (y up)
        if (y < clip.y0 || y >= clip.y1) continue;
        uint32_t* row = surface.pixels.data() +
                        static_cast<size_t>(surface.height - 1 - y) * static_cast<size_t>(surface.width);
        const uint8_t* src = coverage + static_cast<size_t>(j) * static_cast<size_t>(w);
        // Trims the bitmap's columns to the clip box up front; a bitmap wholly outside gives i0 >=
        // i1 and draws nothing.
        int i0 = std::max(0, clip.x0 - x), i1 = std::min(w, clip.x1 - x);
        for (int i = i0; i < i1; ++i) {
            uint32_t cov = src[i];
            if (cov == 0) continue;
            // Stretches 255 to 256 so full coverage leaves the tint unchanged; values below 128
            // stay as they are.
            cov += cov >> 7;  // 0..256
            uint32_t a = Mul(tint.a, cov);
            if (a == 0) continue;
            // Full tint under full coverage gives 256, one more than Blend's channel range.
            a = std::min(a, 255u);
            Blend(row[x + i], std::min(Mul(tint.r, cov), a), std::min(Mul(tint.g, cov), a),
                  std::min(Mul(tint.b, cov), a), a);
        }
    }
}

// Treats the triangle as the overlap of three half-planes, each of which narrows the row's span in
// turn.
void DrawTriangle(Surface& surface, const ClipBox& clipIn, Vector2 a, Vector2 b, Vector2 c, Tint tint) {
    if (tint.Invisible()) return;
    ClipBox clip = clipIn.Intersect(ClipBox::Of(surface));
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::fabs(area) < 1e-6f) return;
    // Puts the corners in counter-clockwise order, so that inside is the non-negative side of all
    // three edges.
    if (area < 0) std::swap(b, c);
    int rowLo = std::max(clip.y0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    int rowHi = std::min(clip.y1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    const Vector2 v[3] = {a, b, c};
    uint32_t ta = std::min(tint.a, 255u);
    uint32_t tr = std::min(tint.r, ta), tg = std::min(tint.g, ta), tb = std::min(tint.b, ta);
    for (int y = rowLo; y < rowHi; ++y) {
        float cy = static_cast<float>(y) + 0.5f;
        float xa = -1e30f, xb = 1e30f;
        for (int e = 0; e < 3; ++e) {
            Vector2 p = v[e], q = v[(e + 1) % 3];
            // Inside when (q - p) x (pt - p) >= 0: k x + m >= 0 with k = -(q.y - p.y).
            float k = -(q.y - p.y), m = (q.x - p.x) * (cy - p.y) + (q.y - p.y) * p.x;
            // An edge bounds one side only, hence the huge upper limit. For (0,0), (4,0), (0,4) at
            // cy = 0.5, the sloping edge has k = -4, m = 14 and ends the span at 3.5, so pixels 0
            // to 2 are filled.
            Narrow(k, m, 0.0f, 1e30f, xa, xb);
        }
        if (xa >= xb) continue;
        int x0 = std::max(clip.x0, static_cast<int>(std::ceil(xa - 0.5f)));
        int x1 = std::min(clip.x1, static_cast<int>(std::ceil(xb - 0.5f)));
        uint32_t* row = surface.pixels.data() +
                        static_cast<size_t>(surface.height - 1 - y) * static_cast<size_t>(surface.width);
        for (int x = x0; x < x1; ++x) Blend(row[x], tr, tg, tb, ta);
    }
}

}  // namespace frontend
