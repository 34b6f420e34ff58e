#pragma once
// An action with a known duration, and its running state. A zero duration is stored as the smallest
// positive float, so every division by a duration is defined.
//
// Timing of every finite-time state: the first Step calls Update(0) whatever the frame's delta time; each
// later Step adds its delta time to Elapsed and calls Update(Elapsed / Duration) clamped to [0, 1]; the
// state is done once Elapsed >= Duration (that step calls Update(1)).
//
//   class OrbWobble : public OrbFiniteTimeAction { ... StartAction makes an OrbWobbleState ... };
#include <memory>
#include <vector>

#include "engine/math/Mathf.h"
#include "orbkit/actions/OrbAction.h"
#include "orbkit/actions/OrbActionState.h"

namespace OrbKit::Actions {

class OrbFiniteTimeActionState;

class OrbFiniteTimeAction : public OrbAction {
public:
    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;

    virtual float Duration() const { return duration; }
    // 0 is stored as the smallest positive float; negative values are kept.
    virtual void SetDuration(float value);

    // The action played backwards. Throws OrbNotImplementedError where that is not supported; some
    // actions return none (documented on them).
    virtual std::shared_ptr<OrbFiniteTimeAction> Reverse() = 0;

    // StartAction typed for composites, which drive their children as finite-time states.
    std::shared_ptr<OrbFiniteTimeActionState> StartFinite(const engine::Ref<engine::GameObject>& target);

protected:
    OrbFiniteTimeAction() { SetDuration(0.0f); }
    explicit OrbFiniteTimeAction(float d) { SetDuration(d); }

    float duration = 0.0f;
};

class OrbFiniteTimeActionState : public OrbActionState {
public:
    OrbFiniteTimeActionState(std::shared_ptr<OrbFiniteTimeAction> action,
                             const engine::Ref<engine::GameObject>& target);

    bool firstTick = true;
    float Elapsed = 0.0f;

    bool IsDone() const override { return Elapsed >= duration_; }
    void Step(float dt) override;

    // The clock above for one frame, on a state's fields or on the manager's copy of them (OrbTween.h), so
    // that both run the same arithmetic: the time to hand to Update.
    static float AdvanceClock(bool& firstTick, float& elapsed, float duration, float dt) {
        if (firstTick) {
            // The frame in which the state started is not counted.
            firstTick = false;
            elapsed = 0.0f;
        } else {
            elapsed += dt;
        }
        float t = elapsed / (duration > engine::Mathf::Epsilon ? duration : engine::Mathf::Epsilon);
        if (t > 1.0f) t = 1.0f;
        if (t < 0.0f) t = 0.0f;
        return t;
    }

    virtual float Duration() const { return duration_; }
    virtual void SetDuration(float value) { duration_ = value; }

protected:
    // The timing part of DescribeTween.
    void DescribeTiming(OrbTween& tween) const {
        tween.firstTick = firstTick;
        tween.elapsed = Elapsed;
        tween.duration = duration_;
    }

    float duration_;
};

using OrbFiniteTimeActionPtr = std::shared_ptr<OrbFiniteTimeAction>;
using OrbFiniteTimeActions = std::vector<OrbFiniteTimeActionPtr>;

}  // namespace OrbKit::Actions
