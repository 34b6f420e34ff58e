/*
 * Extends the 2D arithmetic to three components and adds the cross product, projection, length
 * clamping and component-wise bounds. Values convert implicitly to and from Vector2, so the two
 * types mix freely in calls. Normalizing and projecting test the length before they divide, and
 * return zero when it is too small; operator/ divides without such a test.
 */
#pragma once
// 3D vector of floats. Equality is approximate (squared distance below 1e-10).
#include <cmath>

#include "engine/math/Vector2.h"

namespace engine {

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit on purpose of mixing with 2D code: z becomes 0 here, and the conversion operator
    // below drops z. A round trip through Vector2 therefore turns (1, 2, 3) into (1, 2, 0).
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    Vector3& operator/=(float s) { return *this = *this / s; }
    // Any index other than 0 or 1 selects z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 normalized() const {
        float m = magnitude();
        // Lengths up to 1e-5 give zero, so the result has length 1 or 0, within rounding, and code
        // that needs a direction must handle the zero case.
        return m > 1e-5f ? *this / m : zero();
    }

    // Compares the squared distance, so a gap below about 1e-5 counts as equal whatever the size
    // of the vectors. A NaN component makes the comparison false.
    bool operator==(Vector3 o) const { return (*this - o).sqrMagnitude() < 9.99999944e-11f; }
    bool operator!=(Vector3 o) const { return !(*this == o); }
    // Bit-for-bit comparison, for tests that must tell tiny differences apart.
    bool Exactly(Vector3 o) const { return x == o.x && y == o.y && z == o.z; }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Argument order matters, since swapping a and b negates the result. With this order right() x
    // up() is (0, 0, 1), which is forward().
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        // t is clamped to [0, 1], so the result stays between a and b; LerpUnclamped continues
        // past them.
        return LerpUnclamped(a, b, t < 0 ? 0 : (t > 1 ? 1 : t));
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.magnitude();
        // The whole remaining step is taken when it fits, which avoids overshoot and rounding
        // drift at the end. Otherwise d / m is a unit step: from (0, 0, 0) to (0, 0, 10) with
        // maxDelta 4 gives (0, 0, 4). A negative maxDelta moves away from target.
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
    // Dividing by the squared length means onNormal need not be a unit vector. Projecting (3, 4,
    // 0) onto (2, 0, 0) gives s = 4 and a dot product of 6, so the result is (2, 0, 0) * 1.5 = (3,
    // 0, 0).
    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        float s = Dot(onNormal, onNormal);
        return s < 1e-15f ? zero() : onNormal * (Dot(v, onNormal) / s);
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        // Comparing squares saves the square root for vectors already short enough, which come
        // back unchanged. (3, 4, 0) with maxLength 2 has 25 > 4 and becomes (1.2, 1.6, 0).
        return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
    }
    static Vector3 Min(Vector3 a, Vector3 b) {
        // fmin, like fmax below, returns the other operand when one is NaN, so a NaN component
        // does not spread if its counterpart is a number.
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    }
    // Unsigned angle in degrees.
    static float Angle(Vector3 from, Vector3 to);
};

inline constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

}  // namespace engine
