/*
 * Gives each thread its own generator, so drawing a number needs no lock.
 */
#include "orbkit/utils/ThreadSafeRandom.h"

#include <atomic>
#include <chrono>

namespace OrbKit::Utils {

namespace {
// Taken once per thread, so that threads making their generators in the same millisecond still get
// different seeds.
std::atomic<uint32_t> g_nextThreadNumber{1};
}

int ThreadSafeRandom::Generator::Next(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both its ends, so the upper one is max - 1: Next(0, 10) draws 0 to
    // 9.
    std::uniform_int_distribution<int64_t> d(min, static_cast<int64_t>(max) - 1);
    return static_cast<int>(d(engine_));
}

ThreadSafeRandom::Generator& ThreadSafeRandom::Local() {
    thread_local Generator local([] {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
        // 32-bit wrap-around on purpose.
        return static_cast<uint32_t>(ms) * 31u + g_nextThreadNumber.fetch_add(1);
    }());
    return local;
}

}  // namespace OrbKit::Utils
