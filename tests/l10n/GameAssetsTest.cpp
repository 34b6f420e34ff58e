// The game's own localization resources and the demo scene: every supported language is complete and its
// atlas loads, and the demo follows the switch button.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITypes.h"
#include "l10n/L10nTypes.h"
#include "l10n/LocalizationManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using OrbKit::DeviceLanguage;
using OrbKit::LocalizationManager;

// The first test dereferences what DeviceLanguageFromName gives for each name without a check, so
// every entry must be spelled as that function knows it.
const char* kLanguages[] = {"English", "French", "German", "Spanish"};

class GameAssetsTest : public test::EngineFixture {
protected:
    void Configure(engine::EngineConfig&) override {
        engine::RegisterUITypes();
        l10n::RegisterTypes();
    }
    void SetUp() override {
        // A manager reads the system language when it is made, so English is set before the engine
        // starts. The tests then begin in English whatever the machine's own language is.
        engine::Application::OverrideSystemLanguage(engine::SystemLanguage::English);
        EngineFixture::SetUp();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        // The override outlives the engine, so it is cleared here to keep it from reaching later
        // tests.
        engine::Application::OverrideSystemLanguage(std::nullopt);
    }
    // Copies the keys into a sorted set, so the result stays valid after ChangeLang replaces the
    // table and compares without regard to file order.
    static std::set<std::string> Keys(const LocalizationManager& l10n) {
        std::set<std::string> keys;
        for (const auto& [key, value] : *l10n.currentTextsDict()->dict()) keys.insert(key);
        return keys;
    }
    // The text of the widget at a path below the canvas ("Captions/Play/Caption").
    std::string TextOf(const std::string& path) {
        auto canvas = engine::GameObject::Find("Canvas");
        // A missing canvas or path fails the expectation and yields an empty string, so the test
        // goes on to its next check. An object that is found must carry a Text.
        engine::Transform* t = canvas ? canvas->transform()->Find(path) : nullptr;
        EXPECT_TRUE(t) << path;
        return t ? t->gameObject()->GetComponent<engine::Text>()->text : std::string();
    }
};

TEST_F(GameAssetsTest, EverySupportedLanguageHasTheSameCompleteTableAndAnAtlas) {
    auto l10n = LocalizationManager::Instance();
    const std::set<std::string> english = Keys(*l10n);
    for (const char* name : kLanguages) {
        SCOPED_TRACE(name);
        ClearLog();
        l10n->ChangeLang(*OrbKit::DeviceLanguageFromName(name));
        EXPECT_EQ(OrbKit::DeviceLanguageName(l10n->CurrentLang()), name);  // no fallback: it has an atlas
        // The streamed message is evaluated only when the check fails, which is when the log has a
        // front line to read.
        EXPECT_TRUE(logs().empty()) << logs().front().message;
        // Set equality catches a key that is missing as well as one that English lacks.
        EXPECT_EQ(Keys(*l10n), english);
        // A lookup gives an empty string for a blank or null value too, which comparing key sets
        // can't show.
        for (const auto& key : l10n->MONTH_KEYS) EXPECT_NE(l10n->GetLocalStringByKey(key), "") << key;
        for (const auto& key : l10n->WEEK_KEYS) EXPECT_NE(l10n->GetLocalStringByKey(key), "") << key;
        EXPECT_NE(l10n->GetLocalStringByKey("WeekOf_").find("[DATE]"), std::string::npos);
        EXPECT_TRUE(l10n->GetSprite("flag"));
        EXPECT_TRUE(l10n->GetSprite("badge"));
    }
}

// Walks the folder instead of a list, so a newly added override file is covered without touching
// the test.
TEST_F(GameAssetsTest, EveryOverrideTableIsReadable) {
    const std::string dir = engine::Resources::AssetsDir() + "/" + LocalizationManager::STR_EXTRA_TEXT;
    auto l10n = LocalizationManager::Instance();
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string stem = entry.path().stem().string();  // <Name>_local
        // "French_local" has "_local" at 6, so the first six characters, "French", remain. A stem
        // without the suffix is passed on whole.
        auto lang = OrbKit::DeviceLanguageFromName(stem.substr(0, stem.rfind("_local")));
        ASSERT_TRUE(lang) << entry.path();
        ClearLog();
        l10n->ChangeLang(*lang);
        // A language without an atlas would fail here as well, since falling back to English also
        // writes a log line.
        EXPECT_TRUE(logs().empty()) << entry.path();
    }
}

TEST_F(GameAssetsTest, TheDemoSceneFollowsTheSwitchButton) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("scenes/LocalizationDemo"));
    // Labels get their text when their components start, so the scene needs to step before
    // anything is read.
    Step(2);
    EXPECT_FALSE(Logged("not found"));
    EXPECT_EQ(TextOf("LanguageName"), "English");
    EXPECT_EQ(TextOf("Today"), "Today: January 1,2024");
    EXPECT_EQ(TextOf("WeekOf"), "Week of Mar 2,2024");
    EXPECT_EQ(TextOf("Captions/Play/Caption"), "Play");
    EXPECT_EQ(TextOf("Captions/TapToStart/Caption"), "Tap anywhere to start");  // the English override table
    auto flag = engine::GameObject::Find("Flag")->GetComponent<engine::Image>();
    auto englishFlag = flag->sprite;
    ASSERT_TRUE(englishFlag);

    engine::GameObject::Find("SwitchButton")->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(LocalizationManager::Instance()->CurrentLang(), DeviceLanguage::French);
    EXPECT_EQ(TextOf("LanguageName"), "Français");
    EXPECT_EQ(TextOf("Captions/Play/Caption"), "Jouer");
    EXPECT_EQ(TextOf("Today"), "Aujourd'hui : Janvier 1,2024");
    EXPECT_NE(flag->sprite, englishFlag);

    // Three more presses finish the round of four: French moves to German, then Spanish, then
    // wraps to English.
    for (const char* expected : {"German", "Spanish", "English"}) {
        engine::GameObject::Find("SwitchButton")->GetComponent<engine::Button>()->Press();
        EXPECT_EQ(OrbKit::DeviceLanguageName(LocalizationManager::Instance()->CurrentLang()), expected);
    }
    EXPECT_EQ(TextOf("Captions/Play/Caption"), "Play");
}

}  // namespace
