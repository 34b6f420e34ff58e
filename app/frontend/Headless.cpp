/*
 * Steps the engine in a loop until the frame count is reached or a quit is requested, letting a
 * script override the time step and screen size frame by frame before each step.
 */
#include "app/frontend/Headless.h"

#include "app/frontend/Offscreen.h"
#include "engine/core/Engine.h"
#include "engine/render/Screen.h"

namespace frontend {

long RunHeadless(engine::Engine& engine, const HeadlessOptions& options) {
    long frames = options.frames;
    if (frames < 0)
        frames = options.script && options.script->endFrame() > 0 ? options.script->endFrame() : 600;
    long ran = 0;
    for (; ran < frames && !engine.quitRequested(); ++ran) {
        float dt = static_cast<float>(options.frameTime);
        if (options.script) {
            const int frame = options.script->nextFrame();
            if (auto recorded = options.script->frameTime(frame)) dt = *recorded;
            if (auto size = options.script->screenSize(frame))
                engine::Screen::SetResolution(size->first, size->second);
        }
        // ran is still the count before this step, so with 600 frames the request is made at 599.
        if (options.shot && ran + 1 == frames) options.shot->RenderNextFrame();
        engine.Step(dt);
    }
    return ran;
}

}  // namespace frontend
