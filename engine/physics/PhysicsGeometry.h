#pragma once
// World-space shapes of colliders and the tests between them: overlap with contact (normal, depth,
// points), rays and points. Internal to engine/physics; plain value types and free functions.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine::physics {

// ---- 3D ----

struct Shape3 {
    enum class Kind { Box, Sphere } kind = Kind::Box;
    Vector3 center;
    Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // unit axes of a box
    Vector3 extent;                                       // half sizes of a box along its axes
    float radius = 0;                                     // sphere
    Vector3 min, max;                                     // bounds

    static Shape3 Box(Vector3 center, const Vector3 axes[3], Vector3 halfExtents);
    static Shape3 Sphere(Vector3 center, float radius);
    Vector3 ClosestPoint(Vector3 p) const;  // p itself when inside
    bool Contains(Vector3 p) const;
    float Volume() const;
};

// Contact of a against b: the normal points from a to b; depth > 0 is penetration, a small negative depth
// (within the margin) is touching.
struct Contact3 {
    Vector3 normal;
    float depth = 0;
    Vector3 points[8];
    int count = 0;
};

bool Overlap(const Shape3& a, const Shape3& b, float margin, Contact3* contact);
// Distance along a unit direction to the first surface point, not counting a shape the origin lies in.
bool Raycast(const Shape3& s, Vector3 origin, Vector3 direction, float maxDistance, float& distance,
             Vector3& normal);

// ---- 2D ----

struct Shape2 {
    enum class Kind { Box, Circle } kind = Kind::Box;
    Vector2 center;
    Vector2 axis[2] = {{1, 0}, {0, 1}};
    Vector2 extent;
    float radius = 0;
    Vector2 min, max;
    float z = 0;  // the collider's world z, for ordering hits that tie

    static Shape2 Box(Vector2 center, Vector2 axisX, Vector2 axisY, Vector2 halfExtents, float z);
    static Shape2 Circle(Vector2 center, float radius, float z);
    Vector2 ClosestPoint(Vector2 p) const;
    bool Contains(Vector2 p) const;
    float Area() const;
};

struct Contact2 {
    Vector2 normal;
    float depth = 0;
    Vector2 points[4];
    int count = 0;
};

bool Overlap(const Shape2& a, const Shape2& b, float margin, Contact2* contact);
// As 3D, except that a ray starting inside a shape hits it at distance 0 (normal: against the ray).
bool Raycast(const Shape2& s, Vector2 origin, Vector2 direction, float maxDistance, float& distance,
             Vector2& normal);

inline float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace engine::physics
