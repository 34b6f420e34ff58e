#pragma once
// A bounce for the action engine (not an act): a world move that overshoots position by bounceRatio,
// comes back past it and settles, in moveTime seconds. The caller runs it through the action engine.
//
//   OrbKit::Actions::OrbActionExtension::RunAction(ball, ActLib::ActionUtils::GetBounce(0.5f, ball, {2, 0,
//   0}, 0.1f));
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "orbkit/actions/OrbFiniteTimeAction.h"

namespace ActLib {

class ActionUtils {
public:
    // None when target is missing.
    static OrbKit::Actions::OrbFiniteTimeActionPtr GetBounce(float moveTime,
                                                             const engine::Ref<engine::GameObject>& target,
                                                             engine::Vector3 position, float bounceRatio);
    static constexpr float kBounceStepTime = 0.02f;  // each of the two short moves
    static constexpr float kSettleTime = 0.06f;      // taken off moveTime for the first move
};

}  // namespace ActLib
