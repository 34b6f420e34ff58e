// Feeds arbitrary text to the input-script parser: it either fails with a message naming a line (and adds
// nothing) or succeeds within its limits, never taking more than the bounded memory of its events.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/ScriptedInput.h"

using engine::ScriptedInput;

namespace {
// One engine for every input, kept to the end of the process and never destroyed: tearing it down among
// the other statics at exit would run its reset hooks after the statics they use are gone.
engine::Engine& TheEngine() {
    static engine::Engine* engine = [] {
        engine::EngineConfig config;
        config.consoleLog = false;
        return new engine::Engine(config);
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TheEngine();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    ScriptedInput script;
    if (!script.Parse(text, error)) {
        if (error.rfind("input script line ", 0) != 0) std::abort();
        if (script.lastFrame() != 0) std::abort();  // nothing of a bad text is added
        return 0;
    }
    if (script.lastFrame() < 0 ||
        script.lastFrame() > ScriptedInput::kMaxFrame + ScriptedInput::kMaxDragMoves + 1)
        std::abort();
    return 0;
}
