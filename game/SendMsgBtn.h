#pragma once
// The choice buttons and the decline button of a level. They sit beside a Button and are debounced by
// BtnExtension (one accepted press per pressInterval).
//
//   scene: {"type": "Button"}, {"type": "SendMsgBtn", "fields": {"msg": "left"}}
#include <string>

#include "ui/BtnExtension.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

// Plays the timeline registered under msg.
class SendMsgBtn : public BtnExtension {
public:
    std::string msg;

    void OnPressed() override;
    static void Bind(engine::ComponentBinder<SendMsgBtn>& b);
};

// Plays its timeline only after a rewarded advertisement was watched.
class RewardSendMsgBtn : public SendMsgBtn {
public:
    void OnPressed() override;
    void RewardCallBack();
    static void Bind(engine::ComponentBinder<RewardSendMsgBtn>& b);
};

// Declines an offer and goes on to the next level.
class NoThanks : public BtnExtension {
public:
    void OnPressed() override;
    static void Bind(engine::ComponentBinder<NoThanks>& b);
};
