#pragma once
// The engine's random generator (xorshift128), seedable for deterministic runs.
//
//   Random::InitState(42);
//   int level = Random::Range(2, 27);          // 2..26: upper bound exclusive
//   float f = Random::Range(0.0f, 1.0f);       // 0..1 inclusive
#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);  // returns min when max <= min
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1] inclusive
    static uint32_t NextUInt();
};

}  // namespace engine
