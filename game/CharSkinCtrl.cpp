/*
 * Keeps a model's skin objects in step with the manager: Awake subscribes SkinUpdate to its event,
 * Start applies the current skin once, and OnDestroy unsubscribes.
 */
#include "game/CharSkinCtrl.h"

#include "engine/core/ComponentBinder.h"
#include "game/InitMgr.h"

namespace {
// The manager when one exists (never makes one).
engine::Ref<InitMgr> Existing() {
    return InitMgr::isInit() ? InitMgr::current() : engine::Ref<InitMgr>();
}
}  // namespace

void CharSkinCtrl::SkinUpdate() {
    // Hiding everything first means that with no manager, or an index outside skins, no skin is
    // left showing.
    for (const auto& skin : skins)
        if (skin) skin->SetActive(false);
    auto mgr = Existing();
    if (!mgr) return;
    const int worn = mgr->SkinIndex();
    if (worn >= 0 && worn < static_cast<int>(skins.size()) && skins[static_cast<size_t>(worn)])
        skins[static_cast<size_t>(worn)]->SetActive(true);
}

void CharSkinCtrl::Awake() {
    if (auto mgr = Existing())
        mgr->SkinUpdateEvent.Add(engine::Delegate<void()>(this, &CharSkinCtrl::SkinUpdate));
}

void CharSkinCtrl::Start() {
    // Without a manager the model keeps the visibility it was loaded with, since SkinUpdate would
    // hide every skin.
    if (Existing()) SkinUpdate();
}

void CharSkinCtrl::OnDestroy() {
    if (auto mgr = Existing())
        mgr->SkinUpdateEvent.Remove(engine::Delegate<void()>(this, &CharSkinCtrl::SkinUpdate));
}

void CharSkinCtrl::Bind(engine::ComponentBinder<CharSkinCtrl>& b) {
    b.Field("skins", &CharSkinCtrl::skins);
    b.Message("SkinUpdate", &CharSkinCtrl::SkinUpdate);
}
