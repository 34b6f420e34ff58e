/*
 * Forwards each button's press to the game manager, looked up at press time, so a press while
 * there is no manager does nothing.
 */
#include "game/shop/ShopButtons.h"

#include "engine/core/ComponentBinder.h"
#include "game/InitMgr.h"

void AddCoinBtn::OnPressed() {
    if (auto mgr = InitMgr::current()) mgr->AddCoin(kCoins);
}

void rewardSkinBtn::OnPressed() {
    if (auto mgr = InitMgr::current()) mgr->RewardSkinBtnPressed();
}

void AddCoinBtn::Bind(engine::ComponentBinder<AddCoinBtn>& b) {
    b.Base<BtnExtension>();
}

void rewardSkinBtn::Bind(engine::ComponentBinder<rewardSkinBtn>& b) {
    b.Base<BtnExtension>();
}
