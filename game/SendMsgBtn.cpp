/*
 * Turns accepted presses into game steps: a choice button hands its msg to the level's director,
 * at once or after a rewarded advertisement, and the decline button asks the manager for the next
 * level.
 */
#include "game/SendMsgBtn.h"

#include "engine/core/ComponentBinder.h"
#include "game/GameServices.h"
#include "game/InitMgr.h"
#include "game/TimeLineMgr.h"

void SendMsgBtn::OnPressed() {
    if (auto director = TimeLineMgr::current()) director->PlayingTimeLine(msg);
}

void SendMsgBtn::Bind(engine::ComponentBinder<SendMsgBtn>& b) {
    b.Base<BtnExtension>();
    b.Field("msg", &SendMsgBtn::msg);
}

void RewardSendMsgBtn::OnPressed() {
    // The button may be destroyed with its level while the advertisement plays, so the callback
    // holds a Ref and tests it first.
    game::ShowRewardAds([self = engine::Ref<RewardSendMsgBtn>(this)] {
        if (self) self->RewardCallBack();
    });
}

void RewardSendMsgBtn::RewardCallBack() {
    if (auto director = TimeLineMgr::current()) director->PlayingTimeLine(msg);
}

void RewardSendMsgBtn::Bind(engine::ComponentBinder<RewardSendMsgBtn>& b) {
    b.Base<SendMsgBtn>();
}

void NoThanks::OnPressed() {
    if (auto mgr = InitMgr::current()) mgr->playNextLevel();
}

void NoThanks::Bind(engine::ComponentBinder<NoThanks>& b) {
    b.Base<BtnExtension>();
}
