/*
 * Builds a three-move sequence that passes the destination, swings back short of it and ends on
 * it.
 */
#include "actlib/ActionUtils.h"

#include <memory>

#include "engine/core/Transform.h"
#include "orbkit/actions/OrbMoveBy.h"
#include "orbkit/actions/OrbSequence.h"

namespace ActLib {

OrbKit::Actions::OrbFiniteTimeActionPtr ActionUtils::GetBounce(float moveTime,
                                                               const engine::Ref<engine::GameObject>& target,
                                                               engine::Vector3 position, float bounceRatio) {
    using OrbKit::Actions::OrbMoveToWorld;
    if (!target) return nullptr;
    // d is a unit direction, so bounceRatio is a distance, not a fraction: from the origin to (2,
    // 0, 0) with 0.1 the stops are x = 2.1, 1.9 and 2. The direction is fixed here, from where the
    // target stands at the call.
    const engine::Vector3 d = (position - target->transform()->position()).normalized();
    return std::make_shared<OrbKit::Actions::OrbSequence>(OrbKit::Actions::OrbFiniteTimeActions{
        std::make_shared<OrbMoveToWorld>(moveTime - kSettleTime, position + d * bounceRatio),
        std::make_shared<OrbMoveToWorld>(kBounceStepTime, position - d * bounceRatio),
        std::make_shared<OrbMoveToWorld>(kBounceStepTime, position)});
}

}  // namespace ActLib
