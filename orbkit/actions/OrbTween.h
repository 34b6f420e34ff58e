#pragma once
// What a running state does each frame when that is simply "ease the time, then set one of the target's
// transform values between two ends" (a move to a point, in local or world space, or a scale): the manager
// keeps this record for the first state of each target and steps it itself, so that at a hundred thousand
// values the tick reads one compact entry per target instead of the state objects (and their children)
// scattered behind it.
//
// A state that can be run this way fills the record in DescribeTween; while it is filed first on its
// target, the record holds its firstTick and Elapsed, and the manager writes them back to the state when
// the state leaves that place (it is removed, finishes, or another state takes its place).
#include <cstdint>

#include "engine/math/Vector3.h"

namespace OrbKit::Actions {

struct OrbTween {
    using Curve = float (*)(float);

    // The transform value the tween sets.
    enum class Channel : uint8_t { LocalPosition, Position, LocalScale };

    Curve curve = nullptr;  // the ease applied to the clamped time; none: time as is
    engine::Vector3 start;
    engine::Vector3 delta;  // value = start + delta * curve(t)
    float elapsed = 0.0f;
    float duration = 0.0f;
    bool firstTick = true;
    Channel channel = Channel::LocalPosition;
};

}  // namespace OrbKit::Actions
