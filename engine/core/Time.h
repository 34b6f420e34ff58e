#pragma once
// The frame clock of the running engine. Game time is scaled by timeScale; unscaled and real time are not.
//
//   transform()->Translate({speed * Time::deltaTime(), 0, 0});
//   Time::SetTimeScale(0);                      // pauses game time; WaitForSeconds holds
namespace engine {

class Time {
public:
    static float time();       // game time since start, seconds
    static float deltaTime();  // game time of this frame (inline: components read it on every update)
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float dt);
    static float fixedTime();
    static int frameCount();
    // Double-precision game time, for code that accumulates over long runs.
    static double timeAsDouble();
};

namespace detail {
// The running engine's frame time (null when none runs).
extern const float* g_frameDeltaTime;
[[noreturn]] void NoEngineRunning();
}  // namespace detail

inline float Time::deltaTime() {
    if (!detail::g_frameDeltaTime) detail::NoEngineRunning();
    return *detail::g_frameDeltaTime;
}

}  // namespace engine
