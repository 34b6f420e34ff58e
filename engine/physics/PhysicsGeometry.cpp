/*
 * Builds world-space boxes, spheres and circles with their axis-aligned bounds, and tests them
 * against each other, against rays and against points. Overlap first rejects pairs whose bounds
 * are further apart than the margin, then picks a test by the two kinds: distance for round
 * shapes, closest point for box against round, separating axes for box against box. The box tests
 * work with dot products against the box's axes, so those must be unit length and perpendicular.
 * Nothing is kept between calls; results go to the caller's out parameters, which a miss leaves
 * unfilled. The 2D half repeats the 3D one with fewer axes.
 */
#include "engine/physics/PhysicsGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Edge axes win over face axes only when clearly shallower: keeps resting boxes on their faces.
constexpr float kFaceBias = 0.95f;

float Abs(float v) {
    return std::fabs(v);
}

// Half the width of a box projected on a unit axis.
float Project(const Shape3& b, Vector3 n) {
    // Each half size counts by how far its axis leans along n. A square with half sizes 1 turned
    // by 45 degrees gives 0.707 + 0.707 = 1.414.
    return b.extent.x * Abs(Vector3::Dot(b.axis[0], n)) + b.extent.y * Abs(Vector3::Dot(b.axis[1], n)) +
           b.extent.z * Abs(Vector3::Dot(b.axis[2], n));
}

// The three low bits of i choose the signs, so i = 5 is the corner at +x, -y, +z in the box's own
// axes.
void Corners(const Shape3& b, Vector3 out[8]) {
    for (int i = 0; i < 8; ++i) {
        Vector3 p = b.center;
        p += b.axis[0] * (i & 1 ? b.extent.x : -b.extent.x);
        p += b.axis[1] * (i & 2 ? b.extent.y : -b.extent.y);
        p += b.axis[2] * (i & 4 ? b.extent.z : -b.extent.z);
        out[i] = p;
    }
}

bool InsideExpanded(const Shape3& b, Vector3 p, float margin) {
    Vector3 d = p - b.center;
    for (int i = 0; i < 3; ++i)
        if (Abs(Vector3::Dot(d, b.axis[i])) > b.extent[i] + margin) return false;
    return true;
}

// The corner furthest along n: per axis the half size takes the sign of the dot product, and an
// axis square to n takes the positive side.
Vector3 Support(const Shape3& b, Vector3 n) {
    Vector3 p = b.center;
    for (int i = 0; i < 3; ++i)
        p += b.axis[i] * (Vector3::Dot(b.axis[i], n) >= 0 ? b.extent[i] : -b.extent[i]);
    return p;
}

// Spheres apart by no more than the margin still count, with a negative depth. The contact point
// lies in the middle of the overlap: with radii 1 and 1 at distance 1.5 the depth is 0.5 and the
// point is 1 - 0.25 = 0.75 from a's centre.
bool SphereSphere(const Shape3& a, const Shape3& b, float margin, Contact3* c) {
    Vector3 d = b.center - a.center;
    float dist = d.magnitude();
    float depth = a.radius + b.radius - dist;
    if (depth < -margin) return false;
    if (c) {
        c->normal = dist > 1e-6f ? d / dist : Vector3::up();
        c->depth = depth;
        c->points[0] = a.center + c->normal * (a.radius - depth * 0.5f);
        c->count = 1;
    }
    return true;
}

// The box is a, the sphere b; the normal points from the box to the sphere.
bool BoxSphere(const Shape3& box, const Shape3& s, float margin, Contact3* c) {
    Vector3 local = s.center - box.center;
    float coord[3];
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        coord[i] = Vector3::Dot(local, box.axis[i]);
        if (Abs(coord[i]) > box.extent[i]) inside = false;
    }
    // With the centre inside the box there is no direction from the closest point, so the sphere
    // leaves through the nearest face. For half size 1, centre at 0.8 and radius 0.5, room is 0.2
    // and the depth 0.7, which takes the centre to 1.5, where the sphere just touches the face.
    if (inside) {
        int best = 0;
        float room = kInf;
        for (int i = 0; i < 3; ++i) {
            float r = box.extent[i] - Abs(coord[i]);
            if (r < room) room = r, best = i;
        }
        if (c) {
            c->normal = box.axis[best] * (coord[best] >= 0 ? 1.0f : -1.0f);
            c->depth = s.radius + room;
            c->points[0] = s.center - c->normal * (s.radius);
            c->count = 1;
        }
        return true;
    }
    Vector3 closest = box.ClosestPoint(s.center);
    Vector3 d = s.center - closest;
    float dist = d.magnitude();
    if (dist > s.radius + margin) return false;
    if (c) {
        // A centre lying on the surface gives no usable direction; up is taken instead of dividing
        // by a length near zero.
        c->normal = dist > 1e-6f ? d / dist : Vector3::up();
        c->depth = s.radius - dist;
        c->points[0] = closest;
        c->count = 1;
    }
    return true;
}

// Separating axes: the boxes are apart if their projections leave a gap on one of 15 axes, three
// face axes of each box and nine cross products of edges. The axis with the smallest overlap
// becomes the normal, because the boxes part soonest along it.
bool BoxBox(const Shape3& a, const Shape3& b, float margin, Contact3* c) {
    Vector3 t = b.center - a.center;
    float bestFace = kInf, bestEdge = kInf;
    Vector3 faceAxis, edgeAxis;
    auto test = [&](Vector3 n, bool face) {
        float len = n.magnitude();
        if (len < 1e-5f) return true;  // parallel edges: covered by the face axes
        n = n / len;
        float overlap = Project(a, n) + Project(b, n) - Abs(Vector3::Dot(t, n));
        if (overlap < -margin) return false;
        // Turns the axis to point from a to b, as Contact3 requires.
        if (Vector3::Dot(t, n) < 0) n = -n;
        if (face && overlap < bestFace) bestFace = overlap, faceAxis = n;
        if (!face && overlap < bestEdge) bestEdge = overlap, edgeAxis = n;
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(a.axis[i], true) || !test(b.axis[i], true)) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!test(Vector3::Cross(a.axis[i], b.axis[j]), false)) return false;
    if (!c) return true;
    // Two boxes that overlap by 0.1 on their best face need an edge overlap below 0.1 * 0.95 -
    // 0.0001 = 0.0949 before the edge axis is used.
    bool edge = bestEdge < bestFace * kFaceBias - 1e-4f;
    c->normal = edge ? edgeAxis : faceAxis;
    c->depth = edge ? bestEdge : bestFace;
    // The contact points are the corners of each box that lie in the other, widened by the margin
    // so that touching corners count. A box resting on a large floor gets its four lower corners,
    // which keeps it from tipping.
    c->count = 0;
    Vector3 corners[8];
    Corners(b, corners);
    for (const Vector3& p : corners)
        if (c->count < 8 && InsideExpanded(a, p, margin)) c->points[c->count++] = p;
    Corners(a, corners);
    for (const Vector3& p : corners)
        if (c->count < 8 && InsideExpanded(b, p, margin)) c->points[c->count++] = p;
    if (c->count == 0) {
        // Crossed edges may leave no corner inside the other box; then the point midway between
        // the two extreme corners along the normal stands in, so a hit has at least one point.
        c->points[0] = (Support(a, c->normal) + Support(b, -c->normal)) * 0.5f;
        c->count = 1;
    }
    return true;
}

// Slab test in a box's frame; t0 is the entry distance.
bool SlabRay(const float* o, const float* d, const float* e, float maxDistance, float& t0, int& axis,
             float& sign, int dims) {
    // Each axis narrows the stretch of the ray between the box's two faces; an empty stretch is a
    // miss. From -3 along +1 with half size 1, the ray enters at 2 and leaves at 4, and the sign
    // stays -1 because it came through the negative face.
    float tmin = 0, tmax = maxDistance;
    axis = -1;
    sign = 1;
    for (int i = 0; i < dims; ++i) {
        // A ray parallel to the faces can't cross them: it misses if it starts outside this slab,
        // and otherwise the slab sets no limit.
        if (Abs(d[i]) < 1e-12f) {
            if (o[i] < -e[i] || o[i] > e[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float n = (-e[i] - o[i]) * inv, f = (e[i] - o[i]) * inv;
        float s = -1;
        if (n > f) std::swap(n, f), s = 1;
        // Only an entry ahead of the start sets the axis, so a ray that starts inside the box
        // returns true with axis still -1. Callers have to check for that before they index with
        // it.
        if (n > tmin) tmin = n, axis = i, sign = s;
        tmax = std::min(tmax, f);
        if (tmin > tmax) return false;
    }
    t0 = tmin;
    return true;
}

}  // namespace

// ---- Shape3 ----

Shape3 Shape3::Box(Vector3 center, const Vector3 axes[3], Vector3 half) {
    Shape3 s;
    s.kind = Kind::Box;
    s.center = center;
    for (int i = 0; i < 3; ++i) s.axis[i] = axes[i];
    s.extent = {Abs(half.x), Abs(half.y), Abs(half.z)};
    Vector3 reach;
    // Bounds of a turned box: on each world axis the half sizes add up by the size of that
    // component of their axes, so the bounds grow as the box turns.
    for (int k = 0; k < 3; ++k)
        reach[k] =
            s.extent.x * Abs(s.axis[0][k]) + s.extent.y * Abs(s.axis[1][k]) + s.extent.z * Abs(s.axis[2][k]);
    s.min = center - reach;
    s.max = center + reach;
    return s;
}

Shape3 Shape3::Sphere(Vector3 center, float radius) {
    Shape3 s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = Abs(radius);
    s.min = center - Vector3(s.radius, s.radius, s.radius);
    s.max = center + Vector3(s.radius, s.radius, s.radius);
    return s;
}

Vector3 Shape3::ClosestPoint(Vector3 p) const {
    if (kind == Kind::Sphere) {
        Vector3 d = p - center;
        float m = d.magnitude();
        // The division is reached only when m exceeds the radius, so m can't be zero there.
        return m <= radius ? p : center + d / m * radius;
    }
    Vector3 d = p - center, q = center;
    for (int i = 0; i < 3; ++i) q += axis[i] * std::clamp(Vector3::Dot(d, axis[i]), -extent[i], extent[i]);
    return q;
}

bool Shape3::Contains(Vector3 p) const {
    if (kind == Kind::Sphere) return (p - center).sqrMagnitude() <= radius * radius;
    return InsideExpanded(*this, p, 0);
}

float Shape3::Volume() const {
    return kind == Kind::Sphere ? 4.18879f * radius * radius * radius : 8 * extent.x * extent.y * extent.z;
}

// The contact may be null when only the answer matters. BoxSphere wants the box first, so for a
// sphere against a box the arguments are swapped and the normal is turned back to point from a to
// b.
bool Overlap(const Shape3& a, const Shape3& b, float margin, Contact3* c) {
    for (int k = 0; k < 3; ++k)
        if (a.max[k] + margin < b.min[k] || b.max[k] + margin < a.min[k]) return false;
    using K = Shape3::Kind;
    if (a.kind == K::Sphere && b.kind == K::Sphere) return SphereSphere(a, b, margin, c);
    if (a.kind == K::Box && b.kind == K::Box) return BoxBox(a, b, margin, c);
    if (a.kind == K::Box) return BoxSphere(a, b, margin, c);
    bool hit = BoxSphere(b, a, margin, c);
    if (hit && c) c->normal = -c->normal;
    return hit;
}

bool Raycast(const Shape3& s, Vector3 o, Vector3 d, float maxDistance, float& distance, Vector3& normal) {
    if (s.kind == Shape3::Kind::Sphere) {
        Vector3 m = o - s.center;
        // Solves the quadratic for a unit direction, which is why d must be normalised by the
        // caller. From x = -5 towards a sphere of radius 1 at the origin, b is -5, c is 24, the
        // root is 1 and the hit is at 4.
        float c = m.sqrMagnitude() - s.radius * s.radius;
        if (c <= 0) return false;  // starts inside
        float b = Vector3::Dot(m, d);
        // The start is outside here, so a ray that points away from the centre can't hit.
        if (b > 0) return false;
        float disc = b * b - c;
        if (disc < 0) return false;
        float t = -b - std::sqrt(disc);
        if (t > maxDistance) return false;
        distance = std::max(t, 0.0f);
        normal = (o + d * distance - s.center).normalized();
        return true;
    }
    Vector3 rel = o - s.center;
    float lo[3], ld[3];
    // Start and direction are expressed in the box's axes, which turns the box into an
    // axis-aligned one round the origin. Lengths don't change, so t is also the world distance.
    for (int i = 0; i < 3; ++i) lo[i] = Vector3::Dot(rel, s.axis[i]), ld[i] = Vector3::Dot(d, s.axis[i]);
    const float e[3] = {s.extent.x, s.extent.y, s.extent.z};
    float t;
    int axis;
    float sign;
    if (!SlabRay(lo, ld, e, maxDistance, t, axis, sign, 3) || axis < 0) return false;  // axis < 0: inside
    distance = t;
    normal = s.axis[axis] * sign;
    return true;
}

// ---- Shape2 ----

Shape2 Shape2::Box(Vector2 center, Vector2 ax, Vector2 ay, Vector2 half, float z) {
    Shape2 s;
    s.kind = Kind::Box;
    s.center = center;
    s.axis[0] = ax;
    s.axis[1] = ay;
    s.extent = {Abs(half.x), Abs(half.y)};
    s.z = z;
    Vector2 reach{s.extent.x * Abs(ax.x) + s.extent.y * Abs(ay.x),
                  s.extent.x * Abs(ax.y) + s.extent.y * Abs(ay.y)};
    s.min = center - reach;
    s.max = center + reach;
    return s;
}

Shape2 Shape2::Circle(Vector2 center, float radius, float z) {
    Shape2 s;
    s.kind = Kind::Circle;
    s.center = center;
    s.radius = Abs(radius);
    s.z = z;
    s.min = center - Vector2(s.radius, s.radius);
    s.max = center + Vector2(s.radius, s.radius);
    return s;
}

Vector2 Shape2::ClosestPoint(Vector2 p) const {
    if (kind == Kind::Circle) {
        Vector2 d = p - center;
        float m = d.magnitude();
        return m <= radius ? p : center + d / m * radius;
    }
    Vector2 d = p - center, q = center;
    for (int i = 0; i < 2; ++i) q += axis[i] * std::clamp(Vector2::Dot(d, axis[i]), -extent[i], extent[i]);
    return q;
}

bool Shape2::Contains(Vector2 p) const {
    if (kind == Kind::Circle) return (p - center).sqrMagnitude() <= radius * radius;
    Vector2 d = p - center;
    return Abs(Vector2::Dot(d, axis[0])) <= extent.x && Abs(Vector2::Dot(d, axis[1])) <= extent.y;
}

float Shape2::Area() const {
    return kind == Kind::Circle ? 3.14159265f * radius * radius : 4 * extent.x * extent.y;
}

namespace {

float Project2(const Shape2& b, Vector2 n) {
    return b.extent.x * Abs(Vector2::Dot(b.axis[0], n)) + b.extent.y * Abs(Vector2::Dot(b.axis[1], n));
}

bool Inside2(const Shape2& b, Vector2 p, float margin) {
    Vector2 d = p - b.center;
    return Abs(Vector2::Dot(d, b.axis[0])) <= b.extent.x + margin &&
           Abs(Vector2::Dot(d, b.axis[1])) <= b.extent.y + margin;
}

void Corners2(const Shape2& b, Vector2 out[4]) {
    for (int i = 0; i < 4; ++i)
        out[i] = b.center + b.axis[0] * (i & 1 ? b.extent.x : -b.extent.x) +
                 b.axis[1] * (i & 2 ? b.extent.y : -b.extent.y);
}

bool CircleCircle(const Shape2& a, const Shape2& b, float margin, Contact2* c) {
    Vector2 d = b.center - a.center;
    float dist = d.magnitude();
    float depth = a.radius + b.radius - dist;
    if (depth < -margin) return false;
    if (c) {
        c->normal = dist > 1e-6f ? d / dist : Vector2::up();
        c->depth = depth;
        c->points[0] = a.center + c->normal * (a.radius - depth * 0.5f);
        c->count = 1;
    }
    return true;
}

bool BoxCircle(const Shape2& box, const Shape2& s, float margin, Contact2* c) {
    Vector2 local = s.center - box.center;
    float coord[2] = {Vector2::Dot(local, box.axis[0]), Vector2::Dot(local, box.axis[1])};
    if (Abs(coord[0]) <= box.extent.x && Abs(coord[1]) <= box.extent.y) {
        // The axis with the least room to its face is the way out; equal room picks the second
        // axis.
        int best = box.extent.x - Abs(coord[0]) < box.extent.y - Abs(coord[1]) ? 0 : 1;
        if (c) {
            c->normal = box.axis[best] * (coord[best] >= 0 ? 1.0f : -1.0f);
            c->depth = s.radius + box.extent[best] - Abs(coord[best]);
            c->points[0] = s.center - c->normal * s.radius;
            c->count = 1;
        }
        return true;
    }
    Vector2 closest = box.ClosestPoint(s.center);
    Vector2 d = s.center - closest;
    float dist = d.magnitude();
    if (dist > s.radius + margin) return false;
    if (c) {
        c->normal = dist > 1e-6f ? d / dist : Vector2::up();
        c->depth = s.radius - dist;
        c->points[0] = closest;
        c->count = 1;
    }
    return true;
}

// Flat boxes have no edge pairs to cross, so the two axes of each box are enough. The axes are
// used without being normalised here, so the depth is a true length only for unit axes.
bool BoxBox2(const Shape2& a, const Shape2& b, float margin, Contact2* c) {
    Vector2 t = b.center - a.center;
    float best = kInf;
    Vector2 bestAxis;
    const Vector2 axes[4] = {a.axis[0], a.axis[1], b.axis[0], b.axis[1]};
    for (Vector2 n : axes) {
        float overlap = Project2(a, n) + Project2(b, n) - Abs(Vector2::Dot(t, n));
        if (overlap < -margin) return false;
        if (overlap < best) best = overlap, bestAxis = Vector2::Dot(t, n) < 0 ? -n : n;
    }
    if (!c) return true;
    c->normal = bestAxis;
    c->depth = best;
    c->count = 0;
    Vector2 corners[4];
    Corners2(b, corners);
    for (Vector2 p : corners)
        if (c->count < 4 && Inside2(a, p, margin)) c->points[c->count++] = p;
    Corners2(a, corners);
    for (Vector2 p : corners)
        if (c->count < 4 && Inside2(b, p, margin)) c->points[c->count++] = p;
    // Two bars crossed like a plus sign have no corner in each other; the midpoint of the centres
    // is used then.
    if (c->count == 0) c->points[c->count++] = (a.center + b.center) * 0.5f;
    return true;
}

}  // namespace

bool Overlap(const Shape2& a, const Shape2& b, float margin, Contact2* c) {
    for (int k = 0; k < 2; ++k)
        if (a.max[k] + margin < b.min[k] || b.max[k] + margin < a.min[k]) return false;
    using K = Shape2::Kind;
    if (a.kind == K::Circle && b.kind == K::Circle) return CircleCircle(a, b, margin, c);
    if (a.kind == K::Box && b.kind == K::Box) return BoxBox2(a, b, margin, c);
    if (a.kind == K::Box) return BoxCircle(a, b, margin, c);
    bool hit = BoxCircle(b, a, margin, c);
    if (hit && c) c->normal = -c->normal;
    return hit;
}

bool Raycast(const Shape2& s, Vector2 o, Vector2 d, float maxDistance, float& distance, Vector2& normal) {
    // This comes before the length check on purpose: even a zero direction hits a shape that holds
    // the origin, so the ray can serve as a point test.
    if (s.Contains(o)) {
        distance = 0;
        normal = -d;
        return true;
    }
    if (d.sqrMagnitude() < 1e-12f) return false;
    if (s.kind == Shape2::Kind::Circle) {
        Vector2 m = o - s.center;
        float b = Vector2::Dot(m, d);
        float c = m.sqrMagnitude() - s.radius * s.radius;
        float disc = b * b - c;
        if (b > 0 || disc < 0) return false;
        float t = -b - std::sqrt(disc);
        if (t > maxDistance) return false;
        distance = std::max(t, 0.0f);
        normal = (o + d * distance - s.center).normalized();
        return true;
    }
    Vector2 rel = o - s.center;
    float lo[2] = {Vector2::Dot(rel, s.axis[0]), Vector2::Dot(rel, s.axis[1])};
    float ld[2] = {Vector2::Dot(d, s.axis[0]), Vector2::Dot(d, s.axis[1])};
    const float e[2] = {s.extent.x, s.extent.y};
    float t;
    int axis;
    float sign;
    if (!SlabRay(lo, ld, e, maxDistance, t, axis, sign, 2) || axis < 0) return false;
    distance = t;
    normal = s.axis[axis] * sign;
    return true;
}

}  // namespace engine::physics
