#pragma once
// The process's resident memory (RSS) in bytes, from /proc/self/statm; 0 where that cannot be read.
#include <cstdint>

namespace autoplay {
uint64_t ResidentBytes();
}
