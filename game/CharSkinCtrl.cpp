#include "game/CharSkinCtrl.h"

#include "engine/core/ComponentBinder.h"
#include "game/InitMgr.h"

void CharSkinCtrl::SkinUpdate() {
    for (const auto& skin : skins)
        if (skin) skin->SetActive(false);
    auto mgr = InitMgr::current();
    if (!mgr) return;
    const int worn = mgr->SkinIndex();
    if (worn >= 0 && worn < static_cast<int>(skins.size()) && skins[static_cast<size_t>(worn)])
        skins[static_cast<size_t>(worn)]->SetActive(true);
}

void CharSkinCtrl::Awake() {
    if (InitMgr::isInit())
        InitMgr::current()->SkinUpdateEvent.Add(engine::Delegate<void()>(this, &CharSkinCtrl::SkinUpdate));
}

void CharSkinCtrl::Start() {
    if (InitMgr::isInit()) SkinUpdate();
}

void CharSkinCtrl::OnDestroy() {
    if (InitMgr::isInit())
        InitMgr::current()->SkinUpdateEvent.Remove(engine::Delegate<void()>(this, &CharSkinCtrl::SkinUpdate));
}

void CharSkinCtrl::Bind(engine::ComponentBinder<CharSkinCtrl>& b) {
    b.Field("skins", &CharSkinCtrl::skins);
    b.Message("SkinUpdate", &CharSkinCtrl::SkinUpdate);
}
