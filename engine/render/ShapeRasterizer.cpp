/*
 * Turns a shape description into pixels by measuring, at each pixel centre, the signed distance to
 * the shape's edge. ShapeDistance picks the formula for the kind; RasterizeShape turns each sample
 * into one coverage for the whole shape and one for the area inside the outline, then blends the
 * two colours. Distances are negative inside, and both coverages rely on that sign.
 */
#include "engine/render/ShapeRasterizer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kMaxSide = 4096;

// Fades over the one pixel around the edge: -0.5 or less gives 1, 0 gives 0.5, and 0.5 or more
// gives 0.
float Coverage(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Measures to a box shrunk by radius, then subtracts radius to round the corners. With radius 0, a
// point 3 right of and 4 above the top-right corner is 5 away.
float BoxDistance(Vector2 p, Vector2 centre, Vector2 half, float radius) {
    float qx = std::fabs(p.x - centre.x) - half.x + radius;
    float qy = std::fabs(p.y - centre.y) - half.y + radius;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 pa = p - a, ba = b - a;
    // Squared length; a zero-length segment takes h = 0 and measures to a.
    float len = Vector2::Dot(ba, ba);
    float h = len > 0 ? std::clamp(Vector2::Dot(pa, ba) / len, 0.0f, 1.0f) : 0.0f;
    return (pa - ba * h).magnitude();
}

float PolygonDistance(Vector2 p, const std::vector<Vector2>& pts) {
    if (pts.size() < 3) return 1e9f;
    float best = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Vector2 a = pts[i], b = pts[j];
        best = std::min(best, SegmentDistance(p, a, b));
        // Even-odd test: each edge crossed to the right of p flips inside. A horizontal edge fails
        // the first comparison, so the divisor is never zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside ? -best : best;
}

}  // namespace

float ShapeDistance(const Shape& s, Vector2 p) {
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    const Vector2 centre{w * 0.5f, h * 0.5f}, half{w * 0.5f, h * 0.5f};
    switch (s.kind) {
        case ShapeKind::Rect:
            return BoxDistance(p, centre, half, 0);
        case ShapeKind::RoundedRect:
            return BoxDistance(p, centre, half, std::clamp(s.radius, 0.0f, std::min(half.x, half.y)));
        case ShapeKind::Circle: {
            // An ellipse: the circle distance measured in the squashed space, scaled back by the short side.
            float rx = half.x, ry = half.y, r = std::min(rx, ry);
            Vector2 d{(p.x - centre.x) / rx, (p.y - centre.y) / ry};
            return (d.magnitude() - 1.0f) * r;
        }
        case ShapeKind::Capsule: {
            float r = std::min(half.x, half.y);
            // In a 200 x 72 capsule r is 36 and the segment runs from (36, 36) to (164, 36).
            Vector2 a = w >= h ? Vector2{r, centre.y} : Vector2{centre.x, r};
            Vector2 b = w >= h ? Vector2{w - r, centre.y} : Vector2{centre.x, h - r};
            return SegmentDistance(p, a, b) - r;
        }
        case ShapeKind::Polygon:
            return PolygonDistance(p, s.points);
    }
    return 1e9f;
}

std::shared_ptr<Texture2D> RasterizeShape(const Shape& shape) {
    Shape s = shape;
    s.width = std::clamp(s.width, 1, kMaxSide);
    s.height = std::clamp(s.height, 1, kMaxSide);
    auto tex = std::make_shared<Texture2D>(s.width, s.height);
    auto& px = tex->mutablePixels();
    const float ow = std::max(s.outlineWidth, 0.0f);
    for (int row = 0; row < s.height; ++row) {
        // Rows run top-down in the texture; shapes are described with y up.
        float y = static_cast<float>(s.height - row) - 0.5f;
        for (int x = 0; x < s.width; ++x) {
            float d = ShapeDistance(s, {static_cast<float>(x) + 0.5f, y});
            float total = Coverage(d);
            if (total <= 0) continue;
            // Adding ow moves the edge inward: with ow 3 and d -1, total is 1 and inner is
            // Coverage(2) = 0, so the pixel is all outline.
            float inner = ow > 0 ? Coverage(d + ow) : total;
            float fa = s.fill.a * inner, oa = s.outline.a * (total - inner);
            float a = fa + oa;
            if (a <= 0) continue;
            // The sums are weighted by alpha, so dividing by a gives back straight, unmultiplied
            // colour.
            Color c{(s.fill.r * fa + s.outline.r * oa) / a, (s.fill.g * fa + s.outline.g * oa) / a,
                    (s.fill.b * fa + s.outline.b * oa) / a, a};
            px[static_cast<size_t>(row) * static_cast<size_t>(s.width) + static_cast<size_t>(x)] =
                Color32::From(c);
        }
    }
    tex->Apply();
    return tex;
}

}  // namespace engine
