/*
 * Keeps one generator state for the whole program; the value and range helpers draw from NextUInt,
 * so a draw by one caller shifts the sequence for the others.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
uint32_t s[4] = {0x5eed, 0x6c078966, 0xdb1c6aa5, 0x9e2b4d37};
}

void Random::InitState(uint32_t seed) {
    // The seeding of the Mersenne Twister's initialiser: spreads any seed over the four words.
    s[0] = seed;
    for (int i = 1; i < 4; ++i) s[i] = 1812433253u * (s[i - 1] ^ (s[i - 1] >> 30)) + static_cast<uint32_t>(i);
    // An all-zero state would yield zeros forever.
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[3] = 1;
}

uint32_t Random::NextUInt() {
    uint32_t t = s[0] ^ (s[0] << 11);
    s[0] = s[1];
    s[1] = s[2];
    s[2] = s[3];
    s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
    return s[3];
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range uses up no draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the difference can exceed an int. For Range(2, 27) the span is
    // 25, and a draw of 30 gives 2 + 5 = 7.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(NextUInt() % span));
}

float Random::value() {
    // 23 bits fit a float exactly, and dividing by their maximum makes both 0 and 1 reachable.
    return static_cast<float>(NextUInt() & 0x7FFFFF) / static_cast<float>(0x7FFFFF);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
