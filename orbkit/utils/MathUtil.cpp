/*
 * Bounds numbers, picks weighted indexes, extrapolates between points and measures signed angles.
 * Between sorts its bounds before handing them to Clamp; the other functions work independently.
 * No state is kept here, though weighted picks draw from OrbRandom.
 */
#include "orbkit/utils/MathUtil.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "orbkit/actions/OrbRandom.h"

namespace OrbKit::Utils {

double MathUtil::Clamp(double value, double minimum, double maximum) {
    if (minimum > maximum) engine::Log::Warning("MathUtil::Clamp: minimum should be smaller than maximum.");
    // With reversed bounds the maximum wins: Clamp(5, 10, 0) gives 0.
    return std::min(maximum, std::max(minimum, value));
}

double MathUtil::Between(double a, double b, double value) {
    return Clamp(value, std::min(a, b), std::max(a, b));
}

double MathUtil::BetweenLoop(int a, int b, int value) {
    const int lo = std::min(a, b);
    const int hi = std::max(a, b);
    // Jumps to the opposite bound without carrying the excess: 9 in 1..5 gives 1.
    if (value > hi) value = lo;
    if (value < lo) value = hi;
    return value;
}

int MathUtil::RandomByWeight(std::span<const int> weights) {
    if (weights.empty()) return -1;
    long long sum = 0;
    for (int w : weights) sum += w;
    const int r = Actions::OrbRandom::Next(static_cast<int>(sum));
    long long total = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        // Tests the total before adding weight i, so a hit belongs to the previous index. For {1,
        // 3, 6}, r = 3 passes totals 0 and 1, then returns 1 at total 4; r = 7 leaves the loop and
        // gets the last index.
        if (r < total) return static_cast<int>(i) - 1;
        total += weights[i];
    }
    return static_cast<int>(weights.size()) - 1;
}

engine::Vector3 MathUtil::Lerp(engine::Vector3 a, engine::Vector3 b, float t) {
    if (t < 0.0f) {
        b = a - (b - a);
        t = -t;
    }
    if (t > 2.0f) {
        t = std::fmod(t, 2.0f);
        if (t == 0.0f) return b;
    }
    if (t > 1.0f) {
        // Shifts the segment one step on: from 0 to 10 at 1.25 becomes 10 to 20 at 0.25, giving
        // 12.5.
        const engine::Vector3 na = b;
        b = b * 2.0f - a;
        a = na;
        t -= 1.0f;
    }
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

float MathUtil::AngleBetweenVectors(engine::Vector3 one, engine::Vector3 two) {
    const float lengths = one.magnitude() * two.magnitude();
    // Avoids dividing zero by zero below.
    if (one.magnitude() == 0.0f || two.magnitude() == 0.0f) return 0.0f;
    float cosine = engine::Vector3::Dot(one, two) / lengths;
    // Rounding can put parallel vectors a hair outside acos's domain.
    cosine = std::clamp(cosine, -1.0f, 1.0f);
    float angle = std::acos(cosine) * 180.0f / 3.1415927f;
    if (engine::Vector3::Cross(one, two).y < 0.0f) angle = -angle;
    return angle;
}

}  // namespace OrbKit::Utils
