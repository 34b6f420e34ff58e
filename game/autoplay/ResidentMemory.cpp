/*
 * Reads the second number of statm, a count of pages, and multiplies it by the page size.
 */
#include "game/autoplay/ResidentMemory.h"

#include <unistd.h>

#include <fstream>

namespace autoplay {

uint64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    uint64_t size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace autoplay
