// LocalText and LocalImage: registration, refresh on start and on ChangeLang, missing widgets, teardown.
#include <gtest/gtest.h>

#include <vector>

#include "engine/data/ObjectBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "l10n/LanguageSwitch.h"
#include "l10n/LocalImage.h"
#include "l10n/LocalText.h"
#include "tests/l10n/L10nFixture.h"

namespace {

using engine::SystemLanguage;
using OrbKit::DeviceLanguage;
using OrbKit::LocalImage;
using OrbKit::LocalizationManager;
using OrbKit::LocalText;

class LocalComponentsTest : public l10ntest::L10nFixture {
protected:
    // The key is set after AddComponent, which has already registered the component by then. That
    // works because the text is first looked up when the component starts or at a ChangeLang, both
    // of which come later.
    engine::Ref<LocalText> MakeText(const std::string& key, bool withWidget = true) {
        auto obj = Make("label " + key);
        if (withWidget) obj->AddComponent<engine::Text>();
        auto local = obj->AddComponent<LocalText>();
        local->localizationKey = key;
        return local;
    }
    engine::Ref<LocalImage> MakeImage(const std::string& key, bool withWidget = true) {
        auto obj = Make("image " + key);
        if (withWidget) obj->AddComponent<engine::Image>();
        auto local = obj->AddComponent<LocalImage>();
        local->localizationKey = key;
        return local;
    }
};

TEST_F(LocalComponentsTest, TheFirstComponentMakesTheManagerAndShowsItsTextWhenItStarts) {
    EXPECT_EQ(ManagerObjects(), 0);
    auto play = MakeText("Play_");
    EXPECT_EQ(ManagerObjects(), 1);
    // Registration happens on being added and not on starting: no step has run yet, and the
    // listener is already counted.
    EXPECT_EQ(LocalizationManager::Instance()->ListenerCount(), 1u);
    EXPECT_EQ(play->text()->text, "");  // not before it starts
    Step();
    // "Play!" comes from the override table; the common table alone would give "Play".
    EXPECT_EQ(play->text()->text, "Play!");
}

TEST_F(LocalComponentsTest, ChangeLangRefreshesEveryLiveComponent) {
    auto play = MakeText("Play_"), shop = MakeText("Shop_");
    auto flag = MakeImage("flag");
    Step();
    // Kept for comparison, since both atlases name their sprite "flag" and only the sprite itself
    // tells them apart.
    auto englishFlag = flag->image()->sprite;
    ASSERT_TRUE(englishFlag);

    LocalizationManager::Instance()->ChangeLang(DeviceLanguage::French);
    EXPECT_EQ(play->text()->text, "Jouer");
    EXPECT_EQ(shop->text()->text, "Boutique");
    EXPECT_EQ(flag->image()->sprite, LocalizationManager::Instance()->GetSprite("flag"));
    EXPECT_NE(flag->image()->sprite, englishFlag);
}

// SetCurrentLang loads the new tables but doesn't call the listeners, while ChangeLang does both.
// Shown texts therefore stay as they are, however many frames pass.
TEST_F(LocalComponentsTest, WritingCurrentLangLeavesShownTextsUntilTheyRefresh) {
    auto play = MakeText("Play_"), shop = MakeText("Shop_");
    Step();
    LocalizationManager::Instance()->SetCurrentLang(DeviceLanguage::French);
    Step(3);
    EXPECT_EQ(play->text()->text, "Play!");
    EXPECT_EQ(shop->text()->text, "Store");

    auto late = MakeText("Shop_");  // starts in the new language
    Step();
    EXPECT_EQ(late->text()->text, "Boutique");
    // Refreshing one component by hand leaves the others alone, so the shop label still shows
    // English below.
    play->UpdateLocale();
    EXPECT_EQ(play->text()->text, "Jouer");
    EXPECT_EQ(shop->text()->text, "Store");
}

// ChangeLang reaches a component that is registered but not yet started, and starting still does
// its own refresh afterwards.
TEST_F(LocalComponentsTest, AComponentMadeAndRefreshedInOneFrameStillRefreshesWhenItStarts) {
    auto play = MakeText("Play_");
    LocalizationManager::Instance()->ChangeLang(DeviceLanguage::French);
    EXPECT_EQ(play->text()->text, "Jouer");
    // A text that no table holds, so only a second refresh can bring "Jouer" back.
    play->text()->text = "edited";
    Step();
    EXPECT_EQ(play->text()->text, "Jouer");
}

TEST_F(LocalComponentsTest, MissingKeysSpritesAndWidgets) {
    auto missing = MakeText("NoSuchKey_");
    auto noSprite = MakeImage("no such sprite");
    // Gives the image a real sprite first, so that finding it empty later proves the refresh
    // cleared it.
    noSprite->image()->sprite = LocalizationManager::Instance()->GetSprite("flag");
    auto noText = MakeText("Play_", false);
    auto noImage = MakeImage("flag", false);
    Step();
    EXPECT_EQ(missing->text()->text, "");
    EXPECT_TRUE(Logged("Localization Key not found NoSuchKey_"));
    EXPECT_FALSE(noSprite->image()->sprite);
    // One refresh has run so far, the one on starting, and a component without its widget logs one
    // line per refresh.
    EXPECT_EQ(CountLogged("text Play_"), 1);
    EXPECT_EQ(CountLogged("image flag"), 1);

    // They keep answering later refreshes the same way.
    LocalizationManager::Instance()->ChangeLang(DeviceLanguage::French);
    // The log was not cleared, so 2 is the line from starting plus the one from ChangeLang.
    EXPECT_EQ(CountLogged("text Play_"), 2);
}

TEST_F(LocalComponentsTest, ADestroyedComponentUnregisters) {
    auto play = MakeText("Play_"), shop = MakeText("Shop_");
    Step();
    engine::Object::Destroy(play->gameObject());
    Step();
    // Two components registered and one is gone, so the shop label is the listener left.
    EXPECT_EQ(LocalizationManager::Instance()->ListenerCount(), 1u);
    // Notifying after the removal checks that the list holds no trace of the destroyed label and
    // still reaches the other one.
    LocalizationManager::Instance()->ChangeLang(DeviceLanguage::French);
    EXPECT_EQ(shop->text()->text, "Boutique");
}

// After the quit Instance() gives null, so a component has to unregister without a manager to talk
// to. The count stays at 1 because the old manager object still exists and no second one is made.
TEST_F(LocalComponentsTest, AComponentDestroyedWhileQuittingDoesNotRemakeTheManager) {
    auto play = MakeText("Play_");
    Step();
    engine().DeliverQuit();
    engine::Object::Destroy(play->gameObject());
    Step();
    EXPECT_EQ(ManagerObjects(), 1);
    EXPECT_FALSE(LocalizationManager::Instance());
    // And one made while quitting neither registers nor makes one.
    auto late = MakeText("Shop_");
    Step();
    EXPECT_EQ(ManagerObjects(), 1);
    EXPECT_EQ(late->text()->text, "");
}

TEST_F(LocalComponentsTest, ComponentsFromASceneFile) {
    const char* scene = R"({"objects": [
      {"name": "Title", "components": [
        {"type": "Text", "fields": {"fontSize": 30}},
        {"type": "LocalText", "fields": {"localizationKey": "Shop_"}}]},
      {"name": "Flag", "components": [
        {"type": "Image"},
        {"type": "LocalImage", "fields": {"localizationKey": "flag"}}]},
      {"name": "Switch", "components": [
        {"type": "LanguageSwitch", "fields": {"languages": ["English", "Klingon", "French"]}}]}
    ]})";
    // The type names in the scene resolve because the fixture's Configure registered both the UI
    // and the localization types.
    ASSERT_TRUE(engine::ObjectBuilder::BuildSceneFromText(scene, "test.scene", *engine().activeScene()));
    Step();
    auto title = engine::GameObject::Find("Title")->GetComponent<engine::Text>();
    auto flag = engine::GameObject::Find("Flag")->GetComponent<engine::Image>();
    EXPECT_EQ(title->text, "Store");
    EXPECT_TRUE(flag->sprite);

    // The switch skips the name that is no language.
    auto languageSwitch = engine::GameObject::Find("Switch");
    EXPECT_EQ(languageSwitch->SendMessage("NextLanguage"), 1);
    EXPECT_TRUE(Logged("LanguageSwitch: no language named 'Klingon'"));
    EXPECT_EQ(LocalizationManager::Instance()->CurrentLang(), DeviceLanguage::French);
    EXPECT_EQ(title->text, "Boutique");
    // French is the last of the listed names, so the next switch wraps round to English.
    languageSwitch->SendMessage("NextLanguage");
    EXPECT_EQ(LocalizationManager::Instance()->CurrentLang(), DeviceLanguage::English);
    EXPECT_EQ(title->text, "Store");
}

}  // namespace
