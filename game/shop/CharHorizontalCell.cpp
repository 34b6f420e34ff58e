#include "game/shop/CharHorizontalCell.h"

#include "analytics/AnalyzeMgr.h"
#include "engine/controls/ConfirmDialog.h"
#include "engine/core/ComponentBinder.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/GameSounds.h"
#include "game/InitMgr.h"
#include "game/shop/Visibility.h"
#include "game/skinMgr.h"
#include "l10n/LocalizationManager.h"

using engine::Log;

namespace {

// The dialog keeps the shop's own English texts; in the other languages it shows their translations from
// the caption tables (the English text when a caption is missing).
std::string Translated(std::string_view key, std::string english) {
    auto l10n = OrbKit::LocalizationManager::Instance();
    if (!l10n || l10n->CurrentLang() == OrbKit::DeviceLanguage::English) return english;
    std::string text = l10n->GetLocalStringByKey(key);
    return text.empty() ? english : text;
}

// Purchases already saved are found by this key, so changing its form would lose them.
std::string OwnedKey(int skin) {
    return std::string(InitMgr::SKIN_INDEX) + std::to_string(skin);
}

struct UpdateBGTag {};

}  // namespace

engine::Event<void()>& CharHorizontalCell::updateBG() {
    return engine::EngineLocal<engine::Event<void()>, UpdateBGTag>();
}

void CharHorizontalCell::Awake() {
    updateBG().Add(engine::Delegate<void()>(this, &CharHorizontalCell::UpdateBG));
    if (btnPress) btnPress->onClick.Add(engine::Delegate<void()>(this, &CharHorizontalCell::BtnPressed));
}

void CharHorizontalCell::OnEnable() {
    // Ownership and the worn skin may have changed while the shop was closed (a skin won through the
    // reward offer): shown again, the cell reads them afresh, so it never asks a price for an owned skin.
    UpdateCell(curSkinIndex);
}

// Undoes the registration made in Awake, so that the event no longer calls this cell.
void CharHorizontalCell::OnDestroy() {
    updateBG().Remove(engine::Delegate<void()>(this, &CharHorizontalCell::UpdateBG));
}

void CharHorizontalCell::UpdateCell(int i) {
    curSkinIndex = i;
    hasGot = engine::Settings::GetInt(OwnedKey(i), 0) != 0;
    auto catalogue = skinMgr::current();
    // Without a catalogue or an entry for this skin the old icon stays, while price and background
    // are still brought up to date.
    if (const skinData* skin = catalogue ? catalogue->Find(i) : nullptr; skin && skin_image)
        skin_image->sprite = skin->icon;
    SetShown(moneyText, !hasGot);
    if (moneyText) moneyText->text = std::to_string(price);
    UpdateBG();
}

void CharHorizontalCell::UpdateBG() {
    auto mgr = InitMgr::current();
    // Without an InitMgr no cell shows as worn.
    bool worn = mgr && mgr->SkinIndex() == curSkinIndex;
    SetShown(normalBg, !worn);
    SetShown(selectBg, worn);
}

void CharHorizontalCell::BtnPressed() {
    Log::Info("pressed " + std::to_string(curSkinIndex));
    auto mgr = InitMgr::current();
    if (!mgr) return;
    if (hasGot) {
        mgr->SetSkinIndex(curSkinIndex);
        mgr->UpdateSkin();
        updateBG().Invoke();
        return;
    }
    // The balance is read at every press and ReduceCoin takes nothing the balance cannot pay, so purchases
    // pressed in quick succession never take it below zero.
    if (mgr->getCurrentCoinNum() >= price) {
        auto catalogue = skinMgr::current();
        const skinData* skin = catalogue ? catalogue->Find(curSkinIndex) : nullptr;
        if (AnalyzeMgr::current) AnalyzeMgr::current->onSkinPurchased(skin ? skin->bodyName : "");
        if (!mgr->ReduceCoin(price)) return;
        engine::Settings::SetInt(OwnedKey(curSkinIndex), 1);
        mgr->SetSkinIndex(curSkinIndex);
        UpdateCell(curSkinIndex);
        mgr->UpdateSkin();
        updateBG().Invoke();
        return;
    }
    GameSounds::Play(GameSound::NoCoins);
    std::string message = Translated("NeedCashForSkin_", "You need {0} cash to unlock current skin.");
    if (auto at = message.find("{0}"); at != std::string::npos) message.replace(at, 3, std::to_string(price));
    engine::ConfirmDialog::Instance()
        .SetTitle(Translated("NotEnoughMoney_", "Not enough money"))
        .SetMessage(message)
        .SetFadeDuration(0.6f)
        .SetOnPositive([] { Log::Info("Message1 closed"); })
        .Show();
}

void CharHorizontalCell::Bind(engine::ComponentBinder<CharHorizontalCell>& b) {
    b.Field("btnPress", &CharHorizontalCell::btnPress);
    b.Field("normalBg", &CharHorizontalCell::normalBg);
    b.Field("selectBg", &CharHorizontalCell::selectBg);
    b.Field("freeText", &CharHorizontalCell::freeText);
    b.Field("moneyText", &CharHorizontalCell::moneyText);
    b.Field("skin_image", &CharHorizontalCell::skin_image);
    b.Field("curSkinIndex", &CharHorizontalCell::curSkinIndex);
    b.Field("hasGot", &CharHorizontalCell::hasGot);
}
