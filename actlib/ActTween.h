#pragma once
// The tween all value acts share: from the target's value when the act starts to the end value, in
// proportion to the game time elapsed, one step per frame (waiting for the next frame or for the end of
// the frame, as each act says), and the end value exactly at the end. A duration of 0 sets the end value
// in the first step. A tween whose target is destroyed under it stops (see BaseAct::Drop).
#include "actlib/BaseAct.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace ActLib {

enum class TweenWait { NextFrame, EndOfFrame };

template <typename V>
class ActTween : public BaseAct {
public:
    std::optional<engine::Routine> IAct() override { return Run(self()); }

protected:
    ActTween(float duration, TweenWait wait) : BaseAct(duration), wait_(wait) {}
    virtual bool HasTarget() const { return static_cast<bool>(_target); }
    virtual V Read() const = 0;
    virtual void Write(V value) = 0;
    virtual V End() const = 0;

private:
    engine::Routine Run(std::shared_ptr<BaseAct> keep);
    TweenWait wait_;
};

template <typename V>
engine::Routine ActTween<V>::Run(std::shared_ptr<BaseAct>) {
    if (!HasTarget()) {
        Drop();
        co_return;
    }
    float elapsed = 0;
    const V start = Read();
    while (elapsed < _duration) {
        if (!HasTarget()) {
            Drop();
            co_return;
        }
        Write(start + (End() - start) * engine::Mathf::Clamp01(elapsed / _duration));
        elapsed += engine::Time::deltaTime();
        if (wait_ == TweenWait::NextFrame)
            co_await engine::NextFrame();
        else
            co_await engine::WaitForEndOfFrame();
    }
    if (!HasTarget()) {
        Drop();
        co_return;
    }
    Write(End());
    Done();
}

}  // namespace ActLib
