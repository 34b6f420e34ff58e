/*
 * Stores a box as centre and half-size and derives its corners when asked. The tests and
 * Encapsulate work on those corners, and MinMax turns corners back into centre and extents.
 */
#pragma once
// An axis-aligned box: centre and half-size (extents). The bounds of renderers and sprites.
//
//   Bounds b({0, 0, 0}, {2, 1, 0});                 // centre, full size
//   b.Encapsulate({3, 0, 0});
//   if (b.Contains(p)) ...
#include <algorithm>

#include "engine/math/Vector3.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // Sizes must not be negative: min() would then pass max(), and Contains would be false for
    // every point.
    constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    static Bounds MinMax(Vector3 min, Vector3 max) { return Bounds((min + max) * 0.5f, max - min); }

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }

    // Faces count as inside. A flat box with z extent 0 contains just points whose z equals its
    // centre's, which matters for 2D sprites.
    bool Contains(Vector3 p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    bool Intersects(const Bounds& o) const {
        Vector3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    // Centre 0 and size (2, 1, 0) grown to (3, 0, 0) spans x -1 to 3, so centre x becomes 1 and
    // extent x 2.
    void Encapsulate(Vector3 p) { *this = MinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    void Encapsulate(const Bounds& o) {
        Encapsulate(o.min());
        Encapsulate(o.max());
    }
    bool operator==(const Bounds& o) const { return center == o.center && extents == o.extents; }
};

}  // namespace engine
