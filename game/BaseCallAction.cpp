/*
 * Turns the message "CallFunc" into one fixed effect per component, with its target and values
 * bound as data fields. A component whose target reference is unset does nothing.
 */
#include "game/BaseCallAction.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/GameObject.h"

void BaseCallAction::Bind(engine::ComponentBinder<BaseCallAction>& b) {
    b.Message("CallFunc", &BaseCallAction::CallFunc);
}

void WinLoseCall::CallFunc() {
    if (!be) return;
    // The comparison is exact: an empty string or "Win" sends "OnLose" as well.
    be->gameObject()->SendMessage(winOrLose == "win" ? "OnWin" : "OnLose");
}

void WinLoseCall::Bind(engine::ComponentBinder<WinLoseCall>& b) {
    b.Base<BaseCallAction>();
    b.Field("winOrLose", &WinLoseCall::winOrLose);
    b.Field("be", &WinLoseCall::be);
    b.Message("CallFunc", &WinLoseCall::CallFunc);
}

void AnimiatorCall::CallFunc() {
    if (anim) anim->SetBool(animatorAction, animBool);
}

void AnimiatorCall::Bind(engine::ComponentBinder<AnimiatorCall>& b) {
    b.Base<BaseCallAction>();
    b.Field("animatorAction", &AnimiatorCall::animatorAction);
    b.Field("animBool", &AnimiatorCall::animBool);
    b.Field("anim", &AnimiatorCall::anim);
    b.Message("CallFunc", &AnimiatorCall::CallFunc);
}
