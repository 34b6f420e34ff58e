/*
 * Keeps currentIndex equal to the skin index held by InitMgr. Awake publishes the instance through
 * current() and takes over the index; UpdatePlayer passes a new choice to the manager and then
 * syncs back from it. Without a manager, currentIndex stays as it is.
 */
#include "game/shop/ShopAvatarCtrl.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/EngineLocal.h"
#include "game/InitMgr.h"

engine::Ref<ShopAvatarCtrl>& ShopAvatarCtrl::current() {
    return engine::EngineLocal<engine::Ref<ShopAvatarCtrl>>();
}

void ShopAvatarCtrl::Awake() {
    current() = engine::Ref<ShopAvatarCtrl>(this);
    ModifyPlayer();
}

void ShopAvatarCtrl::ModifyPlayer() {
    auto mgr = InitMgr::current();
    if (mgr && currentIndex != mgr->SkinIndex()) currentIndex = mgr->SkinIndex();
}

void ShopAvatarCtrl::UpdatePlayer(int index) {
    if (auto mgr = InitMgr::current()) mgr->SetSkinIndex(index);
    // Reads the index back instead of storing the argument, so currentIndex follows what the
    // manager holds.
    ModifyPlayer();
}

void ShopAvatarCtrl::Bind(engine::ComponentBinder<ShopAvatarCtrl>& b) {
    b.Field("notEnough", &ShopAvatarCtrl::notEnough);
    b.Field("buySuccess", &ShopAvatarCtrl::buySuccess);
    b.Field("currentIndex", &ShopAvatarCtrl::currentIndex);
}
