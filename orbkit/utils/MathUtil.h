#pragma once
// Number helpers for gameplay code: clamps, looping ranges, weighted random picks, a lerp that keeps going
// past its end (and mirrors before its start), and the signed angle between two vectors.
//
//   double v = MathUtil::Between(10, 0, x);                 // the bounds in either order
//   int pick = MathUtil::RandomByWeight(std::vector<int>{1, 3, 6});
//   Vector3 p = MathUtil::Lerp(a, b, 1.5f);                 // b + (b - a) / 2
#include <span>
#include <vector>

#include "engine/math/Vector3.h"

namespace OrbKit::Utils {

class MathUtil {
public:
    // min(maximum, max(minimum, value)); logs a warning first when minimum > maximum.
    static double Clamp(double value, double minimum, double maximum);
    static double Between(double a, double b, double value);
    // Above the larger bound wraps to the smaller, below the smaller to the larger.
    static double BetweenLoop(int a, int b, int value);
    // An index drawn with probability proportional to its weight (OrbRandom); -1 for no weights.
    static int RandomByWeight(std::span<const int> weights);
    static int RandomByWeight(const std::vector<int>& weights) {
        return RandomByWeight(std::span<const int>(weights));
    }
    // t in [0, 1] goes from a to b, (1, 2] on past b to 2b - a, larger t repeat with period 2, negative t
    // mirror the movement through a.
    static engine::Vector3 Lerp(engine::Vector3 a, engine::Vector3 b, float t);
    // Degrees; negative when the y component of one x two is negative; 0 for a zero vector.
    static float AngleBetweenVectors(engine::Vector3 one, engine::Vector3 two);
};

}  // namespace OrbKit::Utils
