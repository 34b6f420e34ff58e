#pragma once
// A process-wide seeded random generator for gameplay draws. Seeded on first use from the clock (the low
// 32 bits of the UTC time in 100-nanosecond ticks); Randomize gives a known sequence.
//
//   OrbRandom::Randomize(42);
//   int side = OrbRandom::GetRandomInt(1, 2);            // 1 or 2
//   float f = OrbRandom::GetRandomFloat(0.5f, 1.5f);
//
// Main thread only (the generator is shared and unsynchronised).
#include <cstdint>

namespace OrbKit::Actions {

class OrbRandom {
public:
    static void Randomize(int32_t seed);
    // [min, max], both ends included.
    static int GetRandomInt(int min, int max);
    // [0, 2^31 - 1).
    static int Next();
    // [0, max); 0 when max <= 0.
    static int Next(int max);
    // [min, max); min when max <= min.
    static int Next(int min, int max);
    // [0, 1).
    static double NextDouble();
    static float GetRandomFloat(float min, float max);
    // Next() * 2^-31 in single precision: [0, 1].
    static float Float_0_1();
    // [-1, 1).
    static float Float_Minus1_1();
};

}  // namespace OrbKit::Actions
