#include "game/shop/coinUI.h"

#include "engine/core/ComponentBinder.h"
#include "game/InitMgr.h"

void coinUI::Awake() {
    // The text on its own object; a label placed beside its text keeps the one its data names.
    if (auto own = GetComponent<engine::Text>()) coinText = own;
}

void coinUI::Start() {
    if (auto mgr = InitMgr::current())
        mgr->onCoinChanged.Add(engine::Delegate<void()>(this, &coinUI::updateCoin));
    updateCoin();
}

void coinUI::OnDestroy() {
    if (!InitMgr::isInit()) return;  // never makes a manager on the way out
    if (auto mgr = InitMgr::current())
        mgr->onCoinChanged.Remove(engine::Delegate<void()>(this, &coinUI::updateCoin));
}

void coinUI::updateCoin() {
    if (!gameObject() || !coinText) return;
    auto mgr = InitMgr::current();
    coinText->text = std::to_string(mgr ? mgr->getCurrentCoinNum() : 0);
}

void coinUI::Bind(engine::ComponentBinder<coinUI>& b) {
    b.Field("coinText", &coinUI::coinText);
}
