/*
 * Keeps one process-wide record that Report overwrites and Last returns by reference.
 */
#include "engine/render/DrawStats.h"

namespace engine {

namespace {
DrawStats& Stored() {
    static DrawStats stats;
    return stats;
}
}  // namespace

const DrawStats& DrawStats::Last() {
    return Stored();
}

void DrawStats::Report(const DrawStats& stats) {
    Stored() = stats;
}

}  // namespace engine
