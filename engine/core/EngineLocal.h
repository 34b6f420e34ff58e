#pragma once
// Process-wide state that belongs to one engine run: a value of T, made on first use and put back to T()
// when the engine is destroyed, so the next engine (the next test) starts clean.
//
//   std::vector<Camera*>& AllCameras() { return EngineLocal<std::vector<Camera*>>(); }
//
// Tag tells apart two locals of the same type.
#include "engine/core/Engine.h"

namespace engine {

template <typename T, typename Tag = T>
T& EngineLocal() {
    static T value;
    static const bool hooked = (Engine::AddResetHook([] { value = T(); }), true);
    (void)hooked;
    return value;
}

}  // namespace engine
