#include "orbkit/actions/OrbRepeat.h"

#include <cmath>

#include "orbkit/actions/OrbActionErrors.h"
#include "orbkit/actions/OrbActionInstant.h"
#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

namespace {
float DurationOf(const OrbFiniteTimeActionPtr& action) {
    if (!action) throw OrbArgumentError("OrbRepeat needs an action", "action");
    return action->Duration();
}
}  // namespace

OrbRepeat::OrbRepeat(OrbFiniteTimeActionPtr action, uint32_t times)
    : OrbFiniteTimeAction(DurationOf(action) * static_cast<float>(times)),
      Times(times),
      InnerAction(std::move(action)) {
    // Zero cycles would make an instant inner action's count wrap around and the repeat never end.
    if (times == 0) throw OrbArgumentError("OrbRepeat needs times >= 1", "times");
    ActionInstant = dynamic_cast<OrbActionInstant*>(InnerAction.get()) != nullptr;
    if (ActionInstant) Times -= 1;
}

std::shared_ptr<OrbActionState> OrbRepeat::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbRepeatState>(SharedAs<OrbRepeat>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbRepeat::Reverse() {
    // The stored count: for an instant inner action it is already one less than the count given.
    return std::make_shared<OrbRepeat>(InnerAction->Reverse(), Times);
}

OrbRepeatState::OrbRepeatState(std::shared_ptr<OrbRepeat> action,
                               const engine::Ref<engine::GameObject>& target)
    : OrbFiniteTimeActionState(action, target),
      ActionInstant(action->ActionInstant),
      InnerAction(action->InnerAction),
      Times(action->Times),
      Total(action->Total) {
    NextDt = InnerAction->Duration() / Duration();
    InnerActionState = InnerAction->StartFinite(target);
    SetHotChild(InnerActionState.get());
}

void OrbRepeatState::Stop() {
    InnerActionState->Stop();
    Target = nullptr;
}

void OrbRepeatState::Update(float t) {
    const float cycle = InnerAction->Duration() / Duration();
    if (t < NextDt) {
        InnerActionState->Update(std::fmod(static_cast<float>(Times) * t, 1.0f));
        return;
    }
    if (t > NextDt) {
        while (t > NextDt && Total < Times) {
            InnerActionState->Update(1.0f);
            Total++;
            InnerActionState->Stop();
            InnerActionState = InnerAction->StartFinite(Target);
            SetHotChild(InnerActionState.get());
            NextDt = cycle * static_cast<float>(Total + 1);
        }
    }
    if (t >= 1.0f && Total < Times) Total++;
    if (ActionInstant) return;
    if (Total == Times) {
        InnerActionState->Update(1.0f);
        InnerActionState->Stop();
    } else {
        // The repeat's own time since the current cycle began (the next update below NextDt goes back to
        // (Times x t) mod 1).
        InnerActionState->Update(t - (NextDt - cycle));
    }
}

}  // namespace OrbKit::Actions
