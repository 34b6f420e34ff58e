#pragma once
// One random generator per thread, made on first use in that thread (seeded from the millisecond clock
// times 31 plus a number of the thread), for helpers that may be called off the main thread.
//
//   int i = ThreadSafeRandom::Local().Next(0, 10);     // [0, 10)
#include <cstdint>
#include <random>

namespace OrbKit::Utils {

class ThreadSafeRandom {
public:
    class Generator {
    public:
        explicit Generator(uint32_t seed) : engine_(seed) {}
        // [min, max); min when max <= min.
        int Next(int min, int max);

    private:
        std::mt19937 engine_;
    };
    static Generator& Local();
};

}  // namespace OrbKit::Utils
