/*
 * Builds a throwaway assets folder of atlases and text tables and runs an engine over it, so
 * localization tests read real files. SetUp writes the files first and starts the engine
 * afterwards; TearDown goes the other way. The manager is not made here: a test calls ManagerFor,
 * or adds a component that makes one, after it has changed any files it needs to. The strings
 * below are chosen so that each language shows one case of loading, overriding or cutting text.
 */
#include "tests/l10n/L10nFixture.h"

#include <filesystem>
#include <fstream>

#include "engine/ui/UITypes.h"
#include "l10n/L10nTypes.h"

namespace l10ntest {

namespace {

const char* kAtlas = R"({"sprites": {"flag": {"shape": "rect", "size": [8, 4], "fill": "%COLOR%"}}})";

std::string Atlas(const std::string& color) {
    std::string text = kAtlas;
    // The 7 is the length of "%COLOR%". The marker must stay in the template, because replace
    // throws when find returns npos.
    text.replace(text.find("%COLOR%"), 7, color);
    return text;
}

// The last row holds a number, a fraction, a boolean and a null, for lookups of values that are
// not text.
const char* kEnglish = R"({
  # month and weekday keys, as every common table has them
  "January_": "January", "February_": "February", "March_": "March", "April_": "April", "May_": "May",
  "June_": "June", "July_": "July", "August_": "August", "September_": "September", "October_": "October",
  "November_": "November", "December_": "December",
  "Monday_": "Monday", "Tuesday_": "Tuesday", "Wednesday_": "Wednesday", "Thursday_": "Thursday",
  "Friday_": "Friday", "Saturday_": "Saturday", "Sunday_": "Sunday",
  "WeekOf_": "Week of [DATE]",
  "Play_": "Play", "Shop_": "Shop", "Twice_": "[DATE] to [DATE]", "Plain_": "no date here",
  "Count_": 42, "Ratio_": 0.5, "Flag_": true, "Nothing_": null
})";

// "OverrideOnly_" is missing from the common table on purpose, and the other two replace values
// that are there.
const char* kEnglishOverrides = R"({"Shop_": "Store", "OverrideOnly_": "never shown", "Play_": "Play!"})";

// Weekdays are left out so a test can tell that no English text is carried over.
const char* kFrench = R"({
  "January_": "Janvier", "February_": "Février", "March_": "Mars", "December_": "Décembre",
  "WeekOf_": "Semaine du", "Play_": "Jouer", "Shop_": "Boutique"
})";

// The first character of February lies outside the basic plane, so it takes two UTF-16 units.
const char* kJapanese = R"({
  "January_": "一月", "February_": "𝒜bcd", "March_": "Mär", "April_": "Ümlaut", "May_": "Ma"
})";

}  // namespace

void L10nFixture::SetUp() {
    assets_ = test::MakeTempDir("l10n-assets-");
    WriteAsset("localization/UI/English.atlas", Atlas("#0000ff"));
    WriteAsset("localization/commontext/English_local.json", kEnglish);
    WriteAsset("localization/extraText/English_local.json", kEnglishOverrides);
    WriteAsset("localization/UI/French.atlas", Atlas("#ff0000"));
    WriteAsset("localization/commontext/French_local.json", kFrench);
    WriteAsset("localization/commontext/German_local.json", R"({"Play_": "Spielen"})");
    WriteAsset("localization/UI/Italian.atlas", Atlas("#00ff00"));
    WriteAsset("localization/UI/Spanish.atlas", Atlas("#ffff00"));
    // Valid JSON with the wrong top level, so it parses but can't serve as a table.
    WriteAsset("localization/commontext/Spanish_local.json", R"(["Jugar"])");
    WriteAsset("localization/UI/Japanese.atlas", Atlas("#ffffff"));
    WriteAsset("localization/commontext/Japanese_local.json", kJapanese);
    engine::Application::OverrideSystemLanguage(engine::SystemLanguage::English);
    EngineFixture::SetUp();
}

void L10nFixture::TearDown() {
    EngineFixture::TearDown();
    engine::Application::OverrideSystemLanguage(std::nullopt);
    test::RemoveTree(assets_);
}

void L10nFixture::Configure(engine::EngineConfig&) {
    engine::RegisterUITypes();
    l10n::RegisterTypes();
}

// The system language matters only if no manager exists yet; with one already made, changing the
// override does not reload it.
engine::Ref<OrbKit::LocalizationManager> L10nFixture::ManagerFor(engine::SystemLanguage system) {
    engine::Application::OverrideSystemLanguage(system);
    return OrbKit::LocalizationManager::Instance();
}

void L10nFixture::WriteAsset(const std::string& path, const std::string& text) const {
    std::filesystem::path full = std::filesystem::path(assets_) / path;
    std::filesystem::create_directories(full.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read right away.
    std::ofstream(full, std::ios::binary) << text;
}

void L10nFixture::RemoveAsset(const std::string& path) const {
    std::filesystem::remove(std::filesystem::path(assets_) / path);
}

// Counts by walking the engine's objects, because asking Instance() could itself make the manager
// being counted.
int L10nFixture::ManagerObjects() {
    int count = 0;
    engine().ForEachGameObject(
        [&](engine::GameObject& g) {
            count += g.GetComponent<OrbKit::LocalizationManager>() ? 1 : 0;
            return true;
        },
        true);
    return count;
}

}  // namespace l10ntest
