#pragma once
// Angle constants, sine and cosine with a one-entry cache each (animations often ask for the same angle
// many times in a row), lerp and clamp.
//
//   float s = OrbMathHelper::Sin(angle);                 // computed once per new angle
//   int hp = OrbMathHelper::Lerp(0, 100, 0.55f);          // 55
//   float v = OrbMathHelper::Clamp(x, 0.0f, 1.0f);       // min wins when min > max
//
// The caches are process-wide and unsynchronised: main thread only.
namespace OrbKit::Actions {

class OrbMathHelper {
public:
    static constexpr float Pi = 3.1415927f;
    static constexpr float TwoPi = 6.2831855f;
    static constexpr float Pi_2 = 1.5707964f;
    static constexpr float Pi_4 = 0.7853982f;

    // Single-precision results of the double-precision functions; the same argument as the last call
    // returns the cached value.
    static float Sin(float radians);
    static float Cos(float radians);
    static float ToDegrees(float radians);
    static float ToRadians(float degrees);
    // value1 + (value2 - value1) * amount in single precision, truncated towards zero.
    static int Lerp(int value1, int value2, float amount);
    // Not clamped.
    static float Lerp(float value1, float value2, float amount);
    // Limited to at most max, then to at least min.
    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);

    // How many sines and cosines were really computed (tests check the cache with it).
    static int ComputedCount();

private:
    static float _lastSinAngle, _lastSinValue, _lastCosAngle, _lastCosValue;
    static int computed_;
};

}  // namespace OrbKit::Actions
