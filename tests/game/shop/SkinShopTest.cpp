// The skin shop: rows of two skins from the catalogue, buying with enough and too few coins, wearing an
// owned skin, and purchases pressed in quick succession.
#include <gtest/gtest.h>

#include "l10n/LocalizationManager.h"

#include "ads/AdsMgr.h"
#include "ads/AdsTypes.h"
#include "game/shop/CharBuyTableview.h"
#include "game/shop/CharHorizontalCell.h"
#include "game/shop/ShopButtons.h"
#include "tests/game/shop/ShopFixture.h"

namespace shoptest {
namespace {

// Drives the skin shop from taps to stored settings. Each test builds a catalogue and a manager,
// opens the shop template on the canvas, taps a cell's button and then compares the cells, the
// manager's coins and worn skin, the dialog and the stored keys. The manager has to exist before
// coins are added, and coins or ownership are set before the shop opens. Cells are looked up again
// by skin index after each step, since the table decides which ones are live.
class SkinShopTest : public ShopFixture {
protected:
    // Searches only the live cells, so a skin whose row is scrolled out of view or whose shop is
    // inactive gives an empty Ref. Bring the row into view before dereferencing the result.
    Ref<CharHorizontalCell> Cell(int skin) {
        for (auto& c : Live<CharHorizontalCell>())
            if (c->curSkinIndex == skin) return c;
        return {};
    }
    // MakeGame comes first because it sets mgr, and the coins go in before Open so the cells are
    // made with the final balance.
    void OpenShop(int coins, int skins = 14) {
        MakeGame(skins);
        if (coins) mgr->AddCoin(coins);
        Open("prefabs/game/SkinShop");
    }
    // Every shown cell has the selected background exactly when it is the worn skin.
    void ExpectSelected(int worn) {
        // Looks only at live cells and passes when there are none, so a test should also reach a
        // cell through Cell() to prove that rows exist.
        for (auto& c : Live<CharHorizontalCell>()) {
            EXPECT_EQ(c->selectBg->activeSelf(), c->curSkinIndex == worn) << "skin " << c->curSkinIndex;
            EXPECT_EQ(c->normalBg->activeSelf(), c->curSkinIndex != worn) << "skin " << c->curSkinIndex;
        }
    }
};

TEST_F(SkinShopTest, RowsOfTwoForTheCatalogue) {
    struct Case {
        int skins, rows;
    };
    // Two skins fill a row and an odd one left over gets none: 15 / 2 gives 7 rows, 3 / 2 gives 1.
    // At 500 units a row, 14 skins make a content height of 3500.
    for (Case c : {Case{14, 7}, Case{15, 7}, Case{3, 1}}) {
        SCOPED_TRACE(c.skins);
        // A fresh game for each case, so that FindObjectOfType cannot pick up the table of the
        // case before.
        Restart();
        OpenShop(0, c.skins);
        auto grid = FindObjectOfType<CharBuyTableview>();
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->cellNum, c.rows);
        EXPECT_EQ(grid->tableView->rowCount(), c.rows);
        EXPECT_EQ(grid->tableView->contentHeight(), 500.0f * c.rows);
        auto first = grid->tableView->CellAtRow(0);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->gameObject()->name(), "Cell 0");
        EXPECT_EQ(first->reuseIdentifier(), "CharVerticalCellID");
    }
}

TEST_F(SkinShopTest, AShopWokenBeforeTheCatalogueStillGetsItsRows) {
    // Built by hand because MakeGame makes the catalogue first, and this test needs the shop to
    // wake while there is none.
    auto holder = Make("Mgr");
    holder->SetActive(false);
    mgr = holder->AddComponent<InitMgr>();
    holder->SetActive(true);
    canvas = Make("Canvas", holder->transform())->AddComponent<Canvas>();
    auto panel = Make("Panel", canvas->transform());
    EnsureRectTransform(*panel)->SetLayout({0, 0}, {1, 1}, {0, -40}, {-40, -260}, {0.5f, 0.5f});
    Instantiate(*Resources::LoadTemplate("prefabs/game/SkinShop"), panel->transform());  // wakes now
    auto catalogue = Make("Skins");
    catalogue->SetActive(false);
    auto sm = catalogue->AddComponent<skinMgr>();
    // Blank entries are enough here, as only the count matters: 14 skins, 7 rows.
    sm->skinDatas.resize(14);
    catalogue->SetActive(true);
    // The catalogue arrives before the table's first Update, which is when the rows are filled.
    Step(2);
    EXPECT_EQ(FindObjectOfType<CharBuyTableview>()->tableView->rowCount(), 7);
}

TEST_F(SkinShopTest, FirstRowShowsTheFirstTwoSkinsWithPricesAndIcons) {
    OpenShop(0);
    auto owned = Cell(0), other = Cell(1);
    ASSERT_TRUE(owned && other);
    EXPECT_TRUE(owned->hasGot);  // skin 0 is owned from the start
    EXPECT_FALSE(owned->moneyText->gameObject()->activeSelf());
    EXPECT_FALSE(other->hasGot);
    EXPECT_TRUE(other->moneyText->gameObject()->activeSelf());
    EXPECT_EQ(other->moneyText->text, "400");
    // Skin 1 is odd, so MakeGame gave it the star while skin 0 has the knob; a cell showing its
    // neighbour's icon would fail here.
    EXPECT_EQ(other->skin_image->sprite, skinMgr::current()->skinDatas[1].icon);
    ExpectSelected(0);
}

TEST_F(SkinShopTest, TooFewCoinsOpensTheDialogAndChangesNothing) {
    // One coin short of the 400 price, the closest balance that must still be refused.
    OpenShop(399);
    Tap(*Cell(1)->btnPress);
    EXPECT_TRUE(Logged("pressed 1"));
    auto& dialog = ConfirmDialog::Instance();
    EXPECT_TRUE(dialog.isShowing());
    EXPECT_EQ(dialog.shownTitle(), "Not enough money");
    EXPECT_EQ(dialog.shownMessage(), "You need 400 cash to unlock current skin.");
    EXPECT_EQ(mgr->getCurrentCoinNum(), 399);
    EXPECT_EQ(Stored("SKIN_INDEX1"), 0);
    EXPECT_EQ(mgr->SkinIndex(), 0);
    EXPECT_TRUE(Cell(1)->moneyText->gameObject()->activeSelf());
    ExpectSelected(0);

    dialog.PressPositive();
    EXPECT_TRUE(Logged("Message1 closed"));
    // 60 frames are one second, well past the fade.
    Step(60);  // fades out in 0.6 s
    EXPECT_FALSE(dialog.isShowing());
}

TEST_F(SkinShopTest, TheTooFewCoinsDialogSpeaksThePlayersLanguage) {
    struct Case {
        OrbKit::DeviceLanguage lang;
        const char* title;
        const char* message;
    };
    for (const Case& c : {Case{OrbKit::DeviceLanguage::French, "Pas assez d'argent",
                               "Il te faut 400 pièces pour débloquer cette tenue."},
                          Case{OrbKit::DeviceLanguage::German, "Nicht genug Geld",
                               "Du brauchst 400 Münzen, um dieses Outfit freizuschalten."},
                          Case{OrbKit::DeviceLanguage::Spanish, "No tienes suficiente dinero",
                               "Necesitas 400 monedas para desbloquear este atuendo."}}) {
        // The shop opens before the language changes, so the dialog has to take its texts from the
        // language in force at the tap, not at opening.
        OpenShop(0);
        OrbKit::LocalizationManager::Instance()->ChangeLang(c.lang);
        Tap(*Cell(1)->btnPress);
        auto& dialog = ConfirmDialog::Instance();
        EXPECT_EQ(dialog.shownTitle(), c.title);
        EXPECT_EQ(dialog.shownMessage(), c.message);
        // Ends the game with its open dialog, so the next language starts with a new shop. The
        // dialog reference must not be used after this.
        Restart();
    }
}

TEST_F(SkinShopTest, EnoughCoinsBuysWearsAndStoresTheSkin) {
    // Exactly the price: a balance equal to it is enough, and leaves 0.
    OpenShop(400);
    Tap(*Cell(1)->btnPress);
    EXPECT_EQ(mgr->getCurrentCoinNum(), 0);
    EXPECT_EQ(Stored("SKIN_INDEX1"), 1);
    EXPECT_EQ(mgr->SkinIndex(), 1);
    EXPECT_EQ(Stored("CUR_SKIN_INDEX"), 1);
    EXPECT_TRUE(Cell(1)->hasGot);
    EXPECT_FALSE(Cell(1)->moneyText->gameObject()->activeSelf());
    EXPECT_FALSE(ConfirmDialog::Instance().isShowing());
    ExpectSelected(1);

    Restart();  // kept in the stored settings
    // No coins are added this time, so ownership and the worn skin can come only from what was
    // stored.
    OpenShop(0);
    EXPECT_EQ(mgr->SkinIndex(), 1);
    EXPECT_TRUE(Cell(1)->hasGot);
    ExpectSelected(1);
}

TEST_F(SkinShopTest, PurchasesInQuickSuccessionNeverGoBelowZero) {
    OpenShop(400);
    // The panel is 700 tall and a row 500, so a scroll of 250 leaves the lower half of row 0 and
    // the upper part of row 1 on screen, with skins 1 and 2 both tappable.
    FindObjectOfType<CharBuyTableview>()->tableView->SetScrollY(250);  // rows 0 and 1 in view
    Step();
    // On consecutive frames: a skin, the same skin again (now owned: only worn), another skin (the coins are
    // gone: the dialog).
    Tap(*Cell(1)->btnPress, 0);
    // With a settle of 0 each Tap steps just two frames, leaving hardly any time between
    // purchases.
    Tap(*Cell(1)->btnPress, 0);
    Tap(*Cell(2)->btnPress, 0);
    Step(2);
    // The counts prove that the repeated tap reached the button; had it been swallowed, the coin
    // checks below would pass without testing anything.
    EXPECT_EQ(CountLogged("pressed 1"), 2);
    EXPECT_EQ(CountLogged("pressed 2"), 1);
    EXPECT_EQ(mgr->getCurrentCoinNum(), 0);
    EXPECT_EQ(Stored("SKIN_INDEX1"), 1);
    EXPECT_EQ(Stored("SKIN_INDEX2"), 0);
    EXPECT_EQ(mgr->SkinIndex(), 1);
    EXPECT_TRUE(ConfirmDialog::Instance().isShowing());
}

TEST_F(SkinShopTest, TappingAnOwnedSkinWearsItAndMovesTheSelection) {
    MakeGame();
    // Ownership is written before the shop opens, so that cell 3 is made as already owned. Skin 3
    // sits in row 1.
    Settings::SetInt("SKIN_INDEX3", 1);
    Open("prefabs/game/SkinShop");
    int coins = mgr->getCurrentCoinNum();
    Tap(*Cell(3)->btnPress);
    EXPECT_EQ(mgr->SkinIndex(), 3);
    EXPECT_EQ(mgr->getCurrentCoinNum(), coins);
    ExpectSelected(3);
    Tap(*Cell(0)->btnPress);
    EXPECT_EQ(mgr->SkinIndex(), 0);
    ExpectSelected(0);
}

TEST_F(SkinShopTest, WearingASkinDressesTheManagersCharacter) {
    MakeGame();
    auto model = Make("Model");
    // The part names match the catalogue's "Body" plus index. Root matches no skin, so it has to
    // stay active whichever skin is worn.
    for (const char* part : {"Root", "Body0", "Body1", "Body2"}) Make(part, model->transform());
    mgr->playerInInitMgr = Ref<Transform>(model->transform());
    Settings::SetInt("SKIN_INDEX2", 1);
    Open("prefabs/game/SkinShop");
    Tap(*Cell(2)->btnPress);
    std::vector<std::string> shown;
    for (Transform* child : model->transform()->children())
        if (child->gameObject()->activeSelf()) shown.push_back(child->gameObject()->name());
    EXPECT_EQ(shown, (std::vector<std::string>{"Root", "Body2"}));
}

TEST_F(SkinShopTest, RewardSkinButtonGivesTheGiftSkinAfterTheAdvertisement) {
    ads::RegisterTypes();
    MakeGame();
    mgr->AddCoin(400);
    Make("Ads")->AddComponent<AdsMgr>();
    // The shop was open before (its cells made), and is closed while the offer is taken.
    auto shop = Open("prefabs/game/SkinShop");
    // Skin 2 is the first of row 1 (2 / 2 = 1).
    FindObjectOfType<CharBuyTableview>()->tableView->ScrollToRow(1);
    Step();
    ASSERT_TRUE(Cell(2));
    EXPECT_FALSE(Cell(2)->hasGot);
    // The cells now hold hasGot as false from before the gift, so the checks after reopening show
    // that they are refreshed.
    shop->SetActive(false);

    auto offer = Make("RewardSkin", canvas->transform());
    EnsureRectTransform(*offer)->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f});
    auto take = Make("Take", offer->transform());
    EnsureRectTransform(*take)->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 90}, {0.5f, 0.5f});
    take->AddComponent<Image>();
    auto button = take->AddComponent<Button>();
    take->AddComponent<rewardSkinBtn>();
    mgr->rewardSkinRoot = offer;
    mgr->curGiftSkinID = 2;
    // Up to 600 frames, ten seconds, for an advertisement to load; tapping the offer earlier would
    // test a different path.
    ASSERT_TRUE(StepUntil([] { return AdsMgr::current->hasRewardReady(); }, 600))
        << "no rewarded advertisement";

    // No settling frames, so the next checks run long before the advertisement can end.
    Tap(*button, 0);
    EXPECT_FALSE(offer->activeSelf());
    EXPECT_EQ(Stored("SKIN_INDEX2"), 0);  // nothing before the advertisement was watched
    // Headless, the advertisement watches itself to the end (10 s).
    ASSERT_TRUE(StepUntil([&] { return Stored("SKIN_INDEX2") == 1; }, 60 * 15));
    EXPECT_EQ(Stored("SKIN_SHOW2"), 1);
    EXPECT_EQ(mgr->SkinIndex(), 2);

    // Shown again, the shop knows the gift: owned and worn, no price, and a tap costs nothing.
    shop->SetActive(true);
    Step();
    EXPECT_TRUE(Cell(2)->hasGot);
    EXPECT_FALSE(Cell(2)->moneyText->gameObject()->activeSelf());
    ExpectSelected(2);
    Tap(*Cell(2)->btnPress);
    // Still the 400 added at the start: neither the gift nor the tap on it was charged.
    EXPECT_EQ(mgr->getCurrentCoinNum(), 400);
}

}  // namespace
}  // namespace shoptest
