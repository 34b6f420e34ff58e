/*
 * Draws random numbers from one 64-bit Mersenne Twister shared by the process. The generator is
 * created on the first draw with a clock seed, unless Randomize has installed one before. The
 * bounded integer and float ranges scale NextDouble, while Next takes its bits directly from the
 * generator.
 */
#include "orbkit/actions/OrbRandom.h"

#include <chrono>
#include <memory>
#include <random>

namespace OrbKit::Actions {

namespace {
// .NET-style tick count: 100-nanosecond units since 0001-01-01 UTC.
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;

int32_t ClockSeed() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const int64_t ticks =
        kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
    // The low 32 bits step every 100 ns and wrap after about 429 seconds.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ticks) & 0xFFFFFFFFu));
}

std::unique_ptr<std::mt19937_64>& Generator() {
    static std::unique_ptr<std::mt19937_64> _random;
    return _random;
}

std::mt19937_64& Shared() {
    auto& g = Generator();
    if (!g) g = std::make_unique<std::mt19937_64>(static_cast<uint64_t>(static_cast<uint32_t>(ClockSeed())));
    return *g;
}
}  // namespace

void OrbRandom::Randomize(int32_t seed) {
    // Replaces the generator, so the sequence restarts. The cast through uint32_t avoids sign
    // extension: seed -1 becomes 4294967295.
    Generator() = std::make_unique<std::mt19937_64>(static_cast<uint64_t>(static_cast<uint32_t>(seed)));
}

double OrbRandom::NextDouble() {
    // 53 random bits: every double of the form k / 2^53 in [0, 1).
    return static_cast<double>(Shared()() >> 11) * (1.0 / 9007199254740992.0);
}

int OrbRandom::Next() {
    constexpr uint32_t kMax = 0x7FFFFFFFu;
    uint32_t r;
    // Redraws the single value 2^31 - 1, which keeps the upper bound exclusive without skewing the
    // other values.
    do {
        r = static_cast<uint32_t>(Shared()() >> 33);  // 31 bits
    } while (r == kMax);
    return static_cast<int>(r);
}

int OrbRandom::Next(int max) {
    if (max <= 0) return 0;
    return static_cast<int>(NextDouble() * max);
}

int OrbRandom::Next(int min, int max) {
    if (max <= min) return min;
    // Widened first because the span may not fit an int: from INT_MIN to INT_MAX it is 4294967295.
    const int64_t range = static_cast<int64_t>(max) - min;
    return static_cast<int>(min + static_cast<int64_t>(NextDouble() * static_cast<double>(range)));
}

int OrbRandom::GetRandomInt(int min, int max) {
    // max + 1 as the exclusive bound, in 64 bits so that max = INT_MAX is still included.
    if (max < min) return min;
    // For 1 to 2 the range is 2; a draw of 0.7 gives 1.4, truncated to 1, and returns 2.
    const int64_t range = static_cast<int64_t>(max) - min + 1;
    return static_cast<int>(min + static_cast<int64_t>(NextDouble() * static_cast<double>(range)));
}

float OrbRandom::GetRandomFloat(float min, float max) {
    // Rounding to float can turn a draw just below 1 into 1, so max itself can be returned.
    const float r = static_cast<float>(NextDouble());
    return min + (max - min) * r;
}

float OrbRandom::Float_0_1() {
    // Large results of Next() round up to 2^31 as a float, which is how exactly 1 can occur.
    return static_cast<float>(Next()) * 4.656612873077393e-10f;
}

float OrbRandom::Float_Minus1_1() {
    return static_cast<float>(2.0 * NextDouble() - 1.0);
}

}  // namespace OrbKit::Actions
