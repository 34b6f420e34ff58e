#pragma once
// The shop's two press-debounced buttons: AddCoinBtn adds 50 coins; rewardSkinBtn starts the rewarded
// advertisement for the offered skin (InitMgr::RewardSkinBtnPressed).
#include "ui/BtnExtension.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class AddCoinBtn : public BtnExtension {
public:
    static constexpr int kCoins = 50;
    void OnPressed() override;
    static void Bind(engine::ComponentBinder<AddCoinBtn>& b);
};

class rewardSkinBtn : public BtnExtension {
public:
    void OnPressed() override;
    static void Bind(engine::ComponentBinder<rewardSkinBtn>& b);
};
