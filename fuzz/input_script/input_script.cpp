// Feeds arbitrary text to the input-script parser: it either fails with a message naming a line (and adds
// nothing) or succeeds within its limits, never taking more than the bounded memory of its events.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/ScriptedInput.h"

using engine::ScriptedInput;

namespace {
engine::Engine& TheEngine() {
    static std::unique_ptr<engine::Engine> engine = [] {
        engine::EngineConfig config;
        config.consoleLog = false;
        return std::make_unique<engine::Engine>(config);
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
