/*
 * Derives visibility from t alone, with no toggle count kept between updates, so skipped frames
 * cannot put the blinking out of step. The flag to restore is read while the state is built,
 * before the first update can hide anything.
 */
#include "orbkit/actions/OrbBlink.h"

#include <cmath>

#include "orbkit/actions/OrbActionExtension.h"
#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

std::shared_ptr<OrbActionState> OrbBlink::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbBlinkState>(SharedAs<OrbBlink>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbBlink::Reverse() {
    return std::make_shared<OrbBlink>(Duration(), Times);
}

OrbBlinkState::OrbBlinkState(std::shared_ptr<OrbBlink> action, const engine::Ref<engine::GameObject>& target)
    : OrbFiniteTimeActionState(action, target),
      Times(action->Times),
      OriginalState(OrbActionExtension::getVisible(target)) {}

void OrbBlinkState::Update(float t) {
    if (!Target || IsDone()) return;  // the run's last update leaves the restoring to Stop
    const float slice = 1.0f / static_cast<float>(Times);
    // With 5 blinks a slice is 0.2: t = 0.25 lies 0.05 into its slice and hides, t = 0.35 lies
    // 0.15 in and shows.
    OrbActionExtension::setVisible(Target, std::fmod(t, slice) > slice / 2.0f);
}

void OrbBlinkState::Stop() {
    // Restores first, since the next line drops the target.
    OrbActionExtension::setVisible(Target, OriginalState);
    Target = nullptr;
}

}  // namespace OrbKit::Actions
