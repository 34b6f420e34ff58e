#pragma once
// Call components a timeline signal (or an animation event) triggers through the message "CallFunc".
//
//   {"type": "signal", "target": {"ref": "judge"}, "markers": [{"time": 2, "message": "CallFunc",
//    "component": "WinLoseCall"}]}
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/timeline/Animator.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class BaseCallAction : public engine::Component {
public:
    virtual void CallFunc() {}
    static void Bind(engine::ComponentBinder<BaseCallAction>& b);
};

// Sends "OnWin" (winOrLose == "win") or "OnLose" to the object of be.
class WinLoseCall : public BaseCallAction {
public:
    std::string winOrLose;
    engine::Ref<engine::Component> be;

    void CallFunc() override;
    static void Bind(engine::ComponentBinder<WinLoseCall>& b);
};

// Sets the boolean animation parameter animatorAction of anim to animBool.
class AnimiatorCall : public BaseCallAction {
public:
    std::string animatorAction;
    bool animBool = true;
    engine::Ref<engine::Animator> anim;

    void CallFunc() override;
    static void Bind(engine::ComponentBinder<AnimiatorCall>& b);
};
