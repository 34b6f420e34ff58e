/*
 * Gives static access to the clock of the running engine. Nothing is stored here: every accessor
 * goes through Engine::current() again, so a setter's value is what the next getter returns.
 */
#include "engine/core/Time.h"

#include <cstdlib>

#include "engine/core/Engine.h"

namespace engine {

namespace detail {
const float* g_frameDeltaTime = nullptr;
void NoEngineRunning() {
    Engine::current();  // reports that no engine runs, and stops
    // Keeps the noreturn promise should the call above come back.
    std::abort();
}
}  // namespace detail

namespace {
Engine::Clock& C() {
    return Engine::current().clock();
}
}  // namespace

float Time::time() {
    // Narrowing costs precision over long runs: at 131072 s a float advances in steps of 1/64 s.
    return static_cast<float>(C().time);
}
double Time::timeAsDouble() {
    return C().time;
}
float Time::unscaledTime() {
    return static_cast<float>(C().unscaledTime);
}
float Time::unscaledDeltaTime() {
    return C().unscaledDeltaTime;
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(C().realtime);
}
float Time::timeScale() {
    return C().timeScale;
}
void Time::SetTimeScale(float scale) {
    C().timeScale = scale < 0 ? 0 : scale;
}
float Time::fixedDeltaTime() {
    return C().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float dt) {
    C().fixedDeltaTime = dt;
}
float Time::fixedTime() {
    return static_cast<float>(C().fixedTime);
}
int Time::frameCount() {
    return C().frameCount;
}

}  // namespace engine
