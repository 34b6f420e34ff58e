#pragma once
// The headless front-end: steps the engine frame after frame with a fixed time step, or with the time
// steps (and screen sizes) a recorded input script gives, until the frame count, the script's end or a
// quit request.
//
//   frontend::HeadlessOptions options;
//   options.script = &scripted;                  // a recording: its "dt" lines and its "end"
//   long ran = frontend::RunHeadless(engine, options);
#include "engine/platform/ScriptedInput.h"

namespace engine {
class Engine;
}

namespace frontend {

class Offscreen;

struct HeadlessOptions {
    long frames = -1;               // -1: the script's end frame when it has one, else 600
    double frameTime = 1.0 / 60.0;  // the step of frames the script gives none for
    const engine::ScriptedInput* script = nullptr;
    Offscreen* shot = nullptr;  // draws the last frame when set
};

// The frames actually stepped.
long RunHeadless(engine::Engine& engine, const HeadlessOptions& options);

}  // namespace frontend
