#pragma once
// Marsaglia's xorshift generator on four 32-bit words: fast, reproducible draws for one user (an object of
// its own, not shared).
//
//   OrbFastRandom rng(1234);
//   int die = rng.Next(1, 7);
//   bool coin = rng.NextBool();                 // 32 calls per state word, top bit first
//
// Next(upperBound) and Next(lowerBound, upperBound) throw OrbArgumentError ("upperBound must be >=0",
// "upperBound must be >=lowerBound"; parameter "upperBound") for a bad bound.
#include <cstddef>
#include <cstdint>
#include <span>

namespace OrbKit::Actions {

class OrbFastRandom {
public:
    static constexpr double REAL_UNIT_INT = 1.0 / (static_cast<double>(INT32_MAX) + 1.0);
    static constexpr double REAL_UNIT_UINT = 1.0 / (static_cast<double>(UINT32_MAX) + 1.0);
    static constexpr uint32_t Y = 842502087u, Z = 3579807591u, W = 273326509u;

    // Seeded with the milliseconds since the system started.
    OrbFastRandom();
    explicit OrbFastRandom(int32_t seed);

    // Restarts the sequence of seed (a half-used NextBool buffer carries over).
    void Reinitialise(int32_t seed);
    // [0, 2^31 - 1).
    int Next();
    int Next(int upperBound);
    int Next(int lowerBound, int upperBound);
    double NextDouble();
    void NextBytes(std::span<uint8_t> buffer);
    uint32_t NextUInt();
    // The next word with its top bit cleared.
    int NextInt();
    bool NextBool();

    uint32_t x, y, z, w;
    uint32_t bitBuffer = 0;
    uint32_t bitMask = 1;

private:
    void StepState();
};

}  // namespace OrbKit::Actions
