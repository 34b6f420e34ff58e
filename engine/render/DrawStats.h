#pragma once
// What the front-end's drawing back-end did with the last frame: which back-end draws, its draw calls and
// triangles, and whether the frame was presented (a frame in which nothing changed presents nothing new).
// Written by the front-end after each frame; read by the developer overlay and the benchmarks.
//
//   const DrawStats& d = DrawStats::Last();
//   text = d.renderer + ": " + std::to_string(d.drawCalls) + " draw calls";
#include <string>

namespace engine {

struct DrawStats {
    std::string renderer = "software";  // "gpu (<the GL renderer's name>)" or "software"
    int drawCalls = 0;
    int triangles = 0;
    bool presented = false;

    static const DrawStats& Last();
    static void Report(const DrawStats& stats);
};

}  // namespace engine
