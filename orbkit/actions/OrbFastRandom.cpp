/*
 * Produces pseudo-random numbers from four words of state seeded by one integer. Every draw
 * advances the state through StepState and then shapes the newest word, w, into the requested type
 * or range. NextBool is the exception: it spends a stored word bit by bit and advances only when
 * that runs out. The same seed and the same order of calls give the same numbers, so adding or
 * removing a draw shifts all later ones.
 */
#include "orbkit/actions/OrbFastRandom.h"

#include <chrono>

#include "orbkit/actions/OrbActionErrors.h"

namespace OrbKit::Actions {

namespace {
int32_t MillisecondsSinceStart() {
    const auto up = std::chrono::steady_clock::now().time_since_epoch();
    // Wraps after 2^32 milliseconds, about 49.7 days. Generators created within the same
    // millisecond get the same seed and the same sequence.
    return static_cast<int32_t>(
        static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(up).count()));
}
}  // namespace

OrbFastRandom::OrbFastRandom() : OrbFastRandom(MillisecondsSinceStart()) {}

OrbFastRandom::OrbFastRandom(int32_t seed) {
    // A mask of 1 means the stored word is used up, so the first NextBool draws a new one.
    bitMask = 1;
    Reinitialise(seed);
}

void OrbFastRandom::Reinitialise(int32_t seed) {
    x = static_cast<uint32_t>(seed);
    // These nonzero constants keep the state from being all zero, even for seed 0; an all-zero
    // xorshift state would return zeros forever.
    y = Y;
    z = Z;
    w = W;
}

void OrbFastRandom::StepState() {
    // Mixes the oldest word into the newest and shifts the others down one place.
    const uint32_t t = x ^ (x << 11);
    x = y;
    y = z;
    z = w;
    w = (w ^ (w >> 19)) ^ (t ^ (t >> 8));
}

int OrbFastRandom::Next() {
    uint32_t r;
    do {
        StepState();
        r = w & 0x7FFFFFFFu;
    } while (r == 0x7FFFFFFFu);
    return static_cast<int>(r);
}

int OrbFastRandom::Next(int upperBound) {
    if (upperBound < 0) throw OrbArgumentError("upperBound must be >=0", "upperBound");
    StepState();
    // The low 31 bits become a fraction in [0, 1), then are scaled and truncated: a fraction of
    // 0.5 with bound 7 gives 3. A bound of 0 gives 0 but still advances the state.
    return static_cast<int>((REAL_UNIT_INT * static_cast<int>(w & 0x7FFFFFFFu)) * upperBound);
}

int OrbFastRandom::Next(int lowerBound, int upperBound) {
    if (lowerBound > upperBound) throw OrbArgumentError("upperBound must be >=lowerBound", "upperBound");
    StepState();
    // The range as a 32-bit difference; when it overflows, the 64-bit difference and all 32 bits.
    const int32_t range =
        static_cast<int32_t>(static_cast<uint32_t>(upperBound) - static_cast<uint32_t>(lowerBound));
    // The unsigned subtraction avoids undefined signed overflow; a range too wide for an int shows
    // up as negative. Equal bounds return that bound.
    if (range >= 0)
        return lowerBound + static_cast<int>((REAL_UNIT_INT * static_cast<int>(w & 0x7FFFFFFFu)) * range);
    // From -2000000000 to 2000000000 the width is 4000000000, more than 31 bits can cover, so all
    // 32 are used: a fraction of 0.5 gives 0.
    const int64_t wide = static_cast<int64_t>(upperBound) - static_cast<int64_t>(lowerBound);
    return static_cast<int>(lowerBound + static_cast<int64_t>((REAL_UNIT_UINT * static_cast<double>(w)) *
                                                              static_cast<double>(wide)));
}

double OrbFastRandom::NextDouble() {
    StepState();
    return REAL_UNIT_INT * static_cast<int>(w & 0x7FFFFFFFu);
}

void OrbFastRandom::NextBytes(std::span<uint8_t> buffer) {
    size_t i = 0;
    while (i + 4 <= buffer.size()) {
        StepState();
        buffer[i++] = static_cast<uint8_t>(w);
        buffer[i++] = static_cast<uint8_t>(w >> 8);
        buffer[i++] = static_cast<uint8_t>(w >> 16);
        buffer[i++] = static_cast<uint8_t>(w >> 24);
    }
    // Leftover bytes take one more step and its unused bytes are dropped: 6 bytes cost two steps.
    // An empty buffer costs none.
    if (i < buffer.size()) {
        StepState();
        for (int shift = 0; i < buffer.size(); shift += 8) buffer[i++] = static_cast<uint8_t>(w >> shift);
    }
}

uint32_t OrbFastRandom::NextUInt() {
    StepState();
    return w;
}

int OrbFastRandom::NextInt() {
    StepState();
    // Unlike Next, this can return the largest int and always takes exactly one step.
    return static_cast<int>(w & 0x7FFFFFFFu);
}

bool OrbFastRandom::NextBool() {
    if (bitMask == 1) {
        StepState();
        bitBuffer = w;
        bitMask = 0x80000000u;
    } else {
        bitMask >>= 1;
    }
    // A clear bit counts as true. Other draws in between do not disturb the stored bits.
    return (bitBuffer & bitMask) == 0;
}

}  // namespace OrbKit::Actions
