#include "orbkit/actions/OrbEaseMath.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace OrbKit::Actions::OrbEaseMath {

namespace {
// Double-precision transcendental functions on a single-precision argument, rounded back.
inline float Pow2(float x) {
    return static_cast<float>(std::pow(2.0, static_cast<double>(x)));
}
// The sine eases run once per animated value per frame, and libm's double cosine is most of their cost.
// On the arguments they meet (0 to pi) the cosine and sine are computed here instead: reduced to at most
// pi/4 around 0, pi/2 or pi (the reduction is exact), then Taylor polynomials good to a few double ulps.
// The float that result rounds to is libm's float too, unless the result lies within that margin of a
// halfway point between two floats; those rare values (and other arguments) go to libm. The float results
// are the same bits either way (tests/orbkit/actions/OrbEaseMathTest.cpp compares them).
constexpr double kPiHi = 3.141592653589793116;
constexpr double kPiLo = 1.2246467991473532e-16;  // pi - kPiHi
constexpr double kPiOver2Hi = 1.5707963267948966;
constexpr double kPiOver2Lo = 6.123233995736766e-17;  // pi/2 - kPiOver2Hi
constexpr double kPiOver4 = 0.7853981633974483;

constexpr double InverseFactorial(int n) {
    double f = 1;
    for (int i = 2; i <= n; ++i) f *= i;
    return 1 / f;
}

// cos r and sin r for |r| <= pi/4 (+ a little): the first terms left out are below 1e-20. The terms are
// summed in pairs (z, z^2, z^4) rather than one after the other: the ease sits on the tick's critical path,
// and this halves its latency.
inline double EvenSeries(double z, const double (&c)[9]) {
    const double z2 = z * z, z4 = z2 * z2;
    const double p01 = c[0] + c[1] * z, p23 = c[2] + c[3] * z, p45 = c[4] + c[5] * z, p67 = c[6] + c[7] * z;
    return (p01 + z2 * p23) + z4 * ((p45 + z2 * p67) + z4 * c[8]);
}
constexpr double kCosTerms[9] = {-InverseFactorial(2),  InverseFactorial(4),   -InverseFactorial(6),
                                 InverseFactorial(8),   -InverseFactorial(10), InverseFactorial(12),
                                 -InverseFactorial(14), InverseFactorial(16),  -InverseFactorial(18)};
constexpr double kSinTerms[9] = {-InverseFactorial(3),  InverseFactorial(5),   -InverseFactorial(7),
                                 InverseFactorial(9),   -InverseFactorial(11), InverseFactorial(13),
                                 -InverseFactorial(15), InverseFactorial(17),  -InverseFactorial(19)};
inline double CosNearZero(double r) {
    const double z = r * r;
    return 1 + z * EvenSeries(z, kCosTerms);
}
inline double SinNearZero(double r) {
    const double z = r * r;
    return r + r * z * EvenSeries(z, kSinTerms);
}

// Rounds v to float when no value within the error margin of v rounds differently.
inline bool RoundsClearly(double v, float& out) {
    const float f = static_cast<float>(v);
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    const uint32_t exponent = (bits >> 23) & 0xFFu;
    if (exponent == 0 || exponent == 0xFFu) return false;
    // Half the spacing of floats around f (the smaller one below a power of two).
    uint64_t halfBits = static_cast<uint64_t>(exponent + 1023u - 127u - 24u) << 52;
    if ((bits & 0x7FFFFFu) == 0) halfBits -= uint64_t{1} << 52;
    double half;
    std::memcpy(&half, &halfBits, sizeof half);
    const double margin = std::fabs(v) * 0x1p-48;
    if (half - std::fabs(v - static_cast<double>(f)) <= margin) return false;
    out = f;
    return true;
}

inline float Sin(float x) {
    const double d = x;
    if (d >= 0 && d <= 1.6) {
        const double v = d <= kPiOver4 ? SinNearZero(d) : CosNearZero((kPiOver2Hi - d) + kPiOver2Lo);
        float f;
        if (RoundsClearly(v, f)) return f;
    }
    return static_cast<float>(std::sin(d));
}
inline float Cos(float x) {
    const double d = x;
    if (d >= 0 && d <= 3.2) {
        double v;
        if (d <= kPiOver4)
            v = CosNearZero(d);
        else if (d <= 3 * kPiOver4)
            v = SinNearZero((kPiOver2Hi - d) + kPiOver2Lo);
        else
            v = -CosNearZero((kPiHi - d) + kPiLo);
        float f;
        if (RoundsClearly(v, f)) return f;
    }
    return static_cast<float>(std::cos(d));
}
inline double Pow2d(float x) {
    return std::pow(2.0, static_cast<double>(x));
}
inline double Sind(float x) {
    return std::sin(static_cast<double>(x));
}

// The two factors must differ by exactly 1, so that BackIn(1) and BackOut(0) land on 1 and 0 apart
// from rounding. The in-out pair below keeps the same rule.
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackOvershootPlusOne = 2.70158f;
// 1.70158 x 1.525, for the in-out form.
constexpr float kBackInOutOvershoot = 2.5949094f;
constexpr float kBackInOutOvershootPlusOne = 3.5949094f;
}  // namespace

float SineIn(float t) {
    return 1.0f - Cos(t * PiOver2);
}
float SineOut(float t) {
    return Sin(t * PiOver2);
}
float SineInOut(float t) {
    return -0.5f * (Cos(Pi * t) - 1.0f);
}

float QuadIn(float t) {
    return t * t;
}
float QuadOut(float t) {
    return -t * (t - 2.0f);
}
float QuadInOut(float t) {
    float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * u * u;
    u -= 1.0f;
    // Shifted by 1 so both halves meet at 0.5: t = 0.75 gives u = 0.5 and a result of 0.875.
    return -0.5f * (u * (u - 2.0f) - 1.0f);
}

float CubicIn(float t) {
    return t * t * t;
}
float CubicOut(float t) {
    float u = t - 1.0f;
    return u * u * u + 1.0f;
}
float CubicInOut(float t) {
    float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * u * u * u;
    // Now u runs from -1 to 0, and the odd power keeps its sign: t = 0.75 gives u = -0.5 and a
    // result of 0.9375.
    u -= 2.0f;
    return 0.5f * (u * u * u + 2.0f);
}

float QuartIn(float t) {
    return t * t * t * t;
}
float QuartOut(float t) {
    float u = t - 1.0f;
    // An even power loses the sign of u, so this curve is negated where the cubic and quintic ones
    // are not.
    return -(u * u * u * u - 1.0f);
}
float QuartInOut(float t) {
    float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * u * u * u * u;
    u -= 2.0f;
    return -0.5f * (u * u * u * u - 2.0f);
}

float QuintIn(float t) {
    return t * t * t * t * t;
}
float QuintOut(float t) {
    float u = t - 1.0f;
    return u * u * u * u * u + 1.0f;
}
float QuintInOut(float t) {
    float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * u * u * u * u * u;
    u -= 2.0f;
    return 0.5f * (u * u * u * u * u + 2.0f);
}

float ExpoIn(float t) {
    // At 0 the formula would give 2^-10 - 0.001, slightly below zero, so that end is returned
    // exactly.
    return t == 0.0f ? 0.0f : Pow2(10.0f * (t - 1.0f)) - 0.001f;
}
float ExpoOut(float t) {
    // Without the special case the end would be 1 - 2^-10, about 0.999, and the inner action would
    // stop just short.
    return t == 1.0f ? 1.0f : 1.0f - Pow2(-10.0f * t);
}
float ExpoInOut(float t) {
    float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * Pow2(10.0f * (u - 1.0f));
    return 0.5f * (2.0f - Pow2(-10.0f * (u - 1.0f)));
}

float CircIn(float t) {
    // Needs t within -1 to 1: beyond that the root's argument is negative and the result is NaN.
    return -(std::sqrt(1.0f - t * t) - 1.0f);
}
float CircOut(float t) {
    float u = t - 1.0f;
    return std::sqrt(1.0f - u * u);
}
float CircInOut(float t) {
    float u = t * 2.0f;
    if (u < 1.0f) return -0.5f * (std::sqrt(1.0f - u * u) - 1.0f);
    u -= 2.0f;
    return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
}

float ElasticIn(float t, float period) {
    if (t == 0.0f || t == 1.0f) return t;
    // A quarter-period shift puts the sine at -1 when u is 0, so the curve reaches exactly the end
    // value there. The period must not be 0, as it divides below.
    const float s = period / 4.0f;
    const float u = t - 1.0f;
    return static_cast<float>(-(Pow2d(10.0f * u) * Sind((u - s) * PiX2 / period)));
}
float ElasticOut(float t, float period) {
    if (t == 0.0f || t == 1.0f) return t;
    const float s = period / 4.0f;
    return static_cast<float>(Pow2d(-10.0f * t) * Sind((t - s) * PiX2 / period) + 1.0);
}
float ElasticInOut(float t, float period) {
    if (t == 0.0f || t == 1.0f) return t;
    if (period == 0.0f) period = 0.3f * 1.5f;
    const float s = period / 4.0f;
    // u runs from -1 to 1; at t = 0.5 both branches approach 0.5, so there is no jump.
    const float u = t * 2.0f - 1.0f;
    if (u < 0.0f) return static_cast<float>(-0.5 * Pow2d(10.0f * u) * Sind((u - s) * PiX2 / period));
    return static_cast<float>(Pow2d(-10.0f * u) * Sind((u - s) * PiX2 / period) * 0.5 + 1.0);
}

float BackIn(float t) {
    return t * t * (kBackOvershootPlusOne * t - kBackOvershoot);
}
float BackOut(float t) {
    float u = t - 1.0f;
    return u * u * (kBackOvershootPlusOne * u + kBackOvershoot) + 1.0f;
}
float BackInOut(float t) {
    float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * (u * u * (kBackInOutOvershootPlusOne * u - kBackInOutOvershoot));
    u -= 2.0f;
    return 0.5f * (u * u * (kBackInOutOvershootPlusOne * u + kBackInOutOvershoot)) + 1.0f;
}

float BounceTime(float t) {
    // Thresholds compared in double precision; the offsets are single-precision constants.
    const double d = static_cast<double>(t);
    // Four parabolas with the same steepness, touching 1 where they meet. Their low points are 0,
    // 0.75, 0.9375 and 0.984375, so each bounce is shallower: t = 0.5 falls in the second and
    // gives 0.765625.
    if (d < 1.0 / 2.75) return 7.5625f * t * t;
    if (d < 2.0 / 2.75) {
        t -= 0.54545456f;
        return 7.5625f * t * t + 0.75f;
    }
    if (d < 2.5 / 2.75) {
        t -= 0.8181818f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 0.95454544f;
    return 7.5625f * t * t + 0.984375f;
}
float BounceIn(float t) {
    return 1.0f - BounceTime(1.0f - t);
}
float BounceOut(float t) {
    return BounceTime(t);
}
float BounceInOut(float t) {
    // The first half is the flipped bounce at half height: t = 0.25 gives 0.5 * (1 - 0.765625),
    // about 0.117.
    if (t < 0.5f) return 0.5f * (1.0f - BounceTime(1.0f - t * 2.0f));
    return 0.5f * BounceTime(t * 2.0f - 1.0f) + 0.5f;
}

}  // namespace OrbKit::Actions::OrbEaseMath
