// Language choice, tables and overrides, lookups, dates and ISO names.
#include <gtest/gtest.h>

#include <climits>

#include "l10n/LocalizationManager.h"
#include "tests/l10n/L10nFixture.h"

namespace {

using engine::SystemLanguage;
using OrbKit::DeviceLanguage;
using OrbKit::LocalizationManager;
using OrbKit::Utils::DateTime;

class LocalizationManagerTest : public l10ntest::L10nFixture {
protected:
    int ErrorsLogged() const {
        int n = 0;
        for (const auto& l : logs()) n += l.type == engine::LogType::Error ? 1 : 0;
        return n;
    }
};

// Making the manager is enough to load everything: the table, the atlas and the language are all
// there without a ChangeLang.
TEST_F(LocalizationManagerTest, LoadsTheSystemLanguageWhenMade) {
    auto l10n = ManagerFor(SystemLanguage::French);
    ASSERT_TRUE(l10n);
    EXPECT_EQ(l10n->CurrentLang(), DeviceLanguage::French);
    EXPECT_EQ(l10n->GetLocalStringByKey("Play_"), "Jouer");
    ASSERT_TRUE(l10n->GetAtlas());
    EXPECT_TRUE(l10n->GetSprite("flag"));
    EXPECT_FALSE(l10n->GetSprite("no such sprite"));
    // No override table for French: skipped without a word.
    EXPECT_TRUE(logs().empty());
    EXPECT_EQ(l10n->gameObject()->name(), "OrbKit.LocalizationManager (Singleton)");
    // The manager belongs to the engine's survive scene and not to the active one.
    EXPECT_EQ(l10n->gameObject()->scene(), engine().surviveScene());
}

// Whether a language is supported is decided by its atlas alone.
struct FallbackCase {
    SystemLanguage system;
    // The name the log line is expected to print, which need not be that of the system language:
    // Hindi is reported as "Unknown".
    const char* name;
};

class LanguageWithoutAtlas : public LocalizationManagerTest,
                             public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(LanguageWithoutAtlas, FallsBackToEnglishWithTheLogLine) {
    auto l10n = ManagerFor(GetParam().system);
    EXPECT_EQ(l10n->CurrentLang(), DeviceLanguage::English);
    // "Play!" shows that the fallback loads the English override table as well as the common one.
    EXPECT_EQ(l10n->GetLocalStringByKey("Play_"), "Play!");
    EXPECT_TRUE(l10n->GetSprite("flag"));
    // Exactly one line may appear, and the size is asserted first because the next check indexes
    // the log.
    ASSERT_EQ(logs().size(), 1u);
    EXPECT_EQ(logs()[0].message,
              std::string(GetParam().name) + " language not exist, change Language to English ");
}

// German is the telling case: it has a table with "Play_", yet without an atlas it is still turned
// down.
INSTANTIATE_TEST_SUITE_P(Languages, LanguageWithoutAtlas,
                         ::testing::Values(FallbackCase{SystemLanguage::Unknown, "Unknown"},
                                           FallbackCase{SystemLanguage::Afrikaans, "Afrikaans"},
                                           FallbackCase{SystemLanguage::German, "German"},  // has a table
                                           FallbackCase{SystemLanguage::Hindi, "Unknown"}));

// The atlas alone makes Italian supported, so the manager stays in it with no texts, and each
// lookup gives an empty string and an error line.
TEST_F(LocalizationManagerTest, ALanguageWithAnAtlasButNoTableIsNotRedirected) {
    auto l10n = ManagerFor(SystemLanguage::Italian);
    EXPECT_EQ(l10n->CurrentLang(), DeviceLanguage::Italian);
    EXPECT_TRUE(Logged("Localization table not found localization/commontext/Italian_local"));
    ClearLog();
    EXPECT_EQ(l10n->GetLocalStringByKey("Play_"), "");
    EXPECT_TRUE(Logged("Localization Key not found Play_"));
}

TEST_F(LocalizationManagerTest, AnUnreadableTableDropsThePreviousLanguagesTexts) {
    auto l10n = ManagerFor(SystemLanguage::English);
    l10n->ChangeLang(DeviceLanguage::Spanish);  // its table is an array
    EXPECT_EQ(l10n->CurrentLang(), DeviceLanguage::Spanish);
    EXPECT_TRUE(Logged("Localization table is not a JSON object localization/commontext/Spanish_local"));
    EXPECT_EQ(l10n->GetLocalStringByKey("Play_"), "");  // not the English "Play!"
}

TEST_F(LocalizationManagerTest, WithoutAnyAtlasTextsStillLoad) {
    // Must come before ManagerFor, since the atlas is looked for while the manager is being made.
    RemoveAsset("localization/UI/English.atlas");
    auto l10n = ManagerFor(SystemLanguage::German);
    // English is the last resort and is kept even without an atlas. Sprites are then empty, but
    // both of its text tables still load, as "Store" shows below.
    EXPECT_EQ(l10n->CurrentLang(), DeviceLanguage::English);
    EXPECT_TRUE(Logged("German language not exist, change Language to English "));
    EXPECT_TRUE(Logged("SpriteAltas not existlocalization/UI/English"));
    EXPECT_FALSE(l10n->GetAtlas());
    EXPECT_FALSE(l10n->GetSprite("flag"));
    EXPECT_EQ(l10n->GetLocalStringByKey("Shop_"), "Store");
}

TEST_F(LocalizationManagerTest, TheOverrideTableOnlyChangesKeysTheCommonTableHas) {
    auto l10n = ManagerFor(SystemLanguage::English);
    EXPECT_EQ(l10n->GetLocalStringByKey("Shop_"), "Store");
    EXPECT_EQ(l10n->GetLocalStringByKey("Play_"), "Play!");
    EXPECT_EQ(l10n->GetLocalStringByKey("Monday_"), "Monday");
    EXPECT_EQ(l10n->GetLocalStringByKey("OverrideOnly_"), "");
    EXPECT_TRUE(Logged("Localization Key not found OverrideOnly_"));
    // Looks into the merged table itself, so the key is known to be absent and not just unanswered
    // by the lookup.
    EXPECT_FALSE(l10n->currentTextsDict()->dict()->Contains("OverrideOnly_"));
}

TEST_F(LocalizationManagerTest, LookupsOfEmptyMissingAndNonTextValues) {
    auto l10n = ManagerFor(SystemLanguage::English);
    ClearLog();
    // An empty key is answered quietly, unlike an unknown key, which logs an error.
    EXPECT_EQ(l10n->GetLocalStringByKey(""), "");
    EXPECT_TRUE(logs().empty());

    EXPECT_EQ(l10n->GetLocalStringByKey("play_"), "");  // keys are case-sensitive
    ASSERT_EQ(logs().size(), 1u);
    EXPECT_EQ(logs()[0].message, "Localization Key not found play_");
    EXPECT_EQ(logs()[0].type, engine::LogType::Error);

    ClearLog();
    EXPECT_EQ(l10n->GetLocalStringByKey("Count_"), "42");
    EXPECT_EQ(l10n->GetLocalStringByKey("Ratio_"), "0.5");
    // Booleans are written with a capital letter, so JSON true is shown as "True".
    EXPECT_EQ(l10n->GetLocalStringByKey("Flag_"), "True");
    EXPECT_EQ(l10n->GetLocalStringByKey("Nothing_"), "");  // JSON null: present, empty
    EXPECT_TRUE(logs().empty());
}

TEST_F(LocalizationManagerTest, ChangingLanguageReplacesTablesAndAtlas) {
    auto l10n = ManagerFor(SystemLanguage::English);
    auto englishFlag = l10n->GetSprite("flag");
    // SetCurrentLang replaces the tables and the atlas just as ChangeLang does; the two differ
    // only in telling the listeners.
    l10n->SetCurrentLang(DeviceLanguage::French);
    EXPECT_EQ(l10n->CurrentLang(), DeviceLanguage::French);
    EXPECT_EQ(l10n->GetLocalStringByKey("Shop_"), "Boutique");  // the English override is gone too
    EXPECT_NE(l10n->GetSprite("flag"), englishFlag);
    ClearLog();
    EXPECT_EQ(l10n->GetLocalStringByKey("Monday_"), "");  // French has no weekdays: nothing carried over
    EXPECT_TRUE(Logged("Localization Key not found Monday_"));
    l10n->ChangeLang(DeviceLanguage::English);
    // Returning to English yields the very same sprite, so code may compare sprites by identity
    // across language changes.
    EXPECT_EQ(l10n->GetSprite("flag"), englishFlag);  // the same cached atlas
}

struct DateCase {
    // Days counted from January 1, 1970, which is day 0; negative values lie before it, so -1 is
    // December 31, 1969.
    int dayStamp;
    const char* longDate;
    const char* shortDate;
};

class DateFormats : public LocalizationManagerTest, public ::testing::WithParamInterface<DateCase> {};

// Sends one stamp through both formats, which may differ only in the length of the month name.
TEST_P(DateFormats, FromDayStamps) {
    auto l10n = ManagerFor(SystemLanguage::English);
    EXPECT_EQ(l10n->GetMonthDayYear(GetParam().dayStamp), GetParam().longDate);
    EXPECT_EQ(l10n->GetShortMonthDayYear(GetParam().dayStamp), GetParam().shortDate);
}

// Day 18693 checks by hand: 51 years of 365 days plus 13 leap days make 18628, which is January 1,
// 2021, and 65 days more is March 7. The two integer limits make sure the arithmetic doesn't
// overflow, with years of seven digits and below zero.
INSTANTIATE_TEST_SUITE_P(Stamps, DateFormats,
                         ::testing::Values(DateCase{0, "January 1,1970", "Jan 1,1970"},
                                           DateCase{18693, "March 7,2021", "Mar 7,2021"},
                                           DateCase{18321, "February 29,2020", "Feb 29,2020"},
                                           DateCase{11322, "December 31,2000", "Dec 31,2000"},
                                           DateCase{-1, "December 31,1969", "Dec 31,1969"},
                                           DateCase{INT_MAX, "July 11,5881580", "Jul 11,5881580"},
                                           DateCase{INT_MIN, "June 23,-5877641", "Jun 23,-5877641"}));

TEST_F(LocalizationManagerTest, DatesFromCalendarValuesUseOnlyTheirDay) {
    auto l10n = ManagerFor(SystemLanguage::French);
    // The last millisecond of a local day: rounding up or shifting the time zone forward would
    // turn the 7th into the 8th.
    const DateTime lateEvening =
        DateTime::FromParts(2021, 3, 7, 23, 59, 59, 999, OrbKit::Utils::DateTimeKind::Local);
    EXPECT_EQ(l10n->GetMonthDayYear(lateEvening), "Mars 7,2021");
    // "Février" is cut to three UTF-16 units. The accented letter is one unit but two bytes in
    // UTF-8, so counting bytes would give "Fé".
    EXPECT_EQ(l10n->GetShortMonthDayYear(DateTime::FromParts(1999, 2, 1)), "Fév 1,1999");
    // GetMonth takes a day stamp, so 0 means January 1, 1970. GetMonthByIndex takes the month's
    // number, counted from 1.
    EXPECT_EQ(l10n->GetMonth(0), "Janvier");
    EXPECT_EQ(l10n->GetMonthByIndex(12), "Décembre");
}

// The short form keeps at most three UTF-16 units, although the strings themselves are UTF-8.
// Names of three units or fewer stay whole, and the cut always falls between characters.
TEST_F(LocalizationManagerTest, ShortMonthsCountUtf16UnitsAndNeverSplitACharacter) {
    auto l10n = ManagerFor(SystemLanguage::Japanese);
    EXPECT_EQ(l10n->GetShortMonthDayYear(DateTime::FromParts(2024, 1, 5)),
              "一月 5,2024");  // two units: whole
    // The first character uses two of the three units, so only "b" still fits and "cd" is dropped.
    EXPECT_EQ(l10n->GetShortMonthDayYear(DateTime::FromParts(2024, 2, 5)),
              "𝒜b 5,2024");  // a pair is two units
    EXPECT_EQ(l10n->GetShortMonthDayYear(DateTime::FromParts(2024, 3, 5)), "Mär 5,2024");
    EXPECT_EQ(l10n->GetShortMonthDayYear(DateTime::FromParts(2024, 4, 5)), "Üml 5,2024");
    EXPECT_EQ(l10n->GetShortMonthDayYear(DateTime::FromParts(2024, 5, 5)), "Ma 5,2024");
    // The long form doesn't cut, so the same month appears in full.
    EXPECT_EQ(l10n->GetMonthDayYear(DateTime::FromParts(2024, 4, 5)), "Ümlaut 5,2024");
}

TEST_F(LocalizationManagerTest, WeekOfAndContentWithDateFillEveryPlaceholder) {
    auto l10n = ManagerFor(SystemLanguage::English);
    // The stamp becomes its long date, "March 7,2021", which then takes the place of [DATE] in
    // "Week of [DATE]".
    EXPECT_EQ(l10n->GetWeekOf(18693), "Week of March 7,2021");
    // Both placeholders in "[DATE] to [DATE]" must be filled, not just the first.
    EXPECT_EQ(l10n->GetContentWithDate(DateTime::FromParts(2020, 2, 29), "Twice_"),
              "February 29,2020 to February 29,2020");
    EXPECT_EQ(l10n->GetContentWithDate(DateTime::FromParts(2020, 2, 29), "Plain_"), "no date here");
    l10n->ChangeLang(DeviceLanguage::French);
    EXPECT_EQ(l10n->GetWeekOf(18693), "Semaine du");  // no placeholder: unchanged
}

// Valid months run from 1 to 12. The numbers just outside, 0 and 13, throw instead of giving an
// empty text as an unknown key does.
TEST_F(LocalizationManagerTest, MonthIndexOutsideTheYearIsAContractViolation) {
    auto l10n = ManagerFor(SystemLanguage::English);
    EXPECT_EQ(l10n->GetMonthByIndex(1), "January");
    EXPECT_THROW(l10n->GetMonthByIndex(0), OrbKit::MonthIndexOutOfRange);
    EXPECT_THROW(l10n->GetMonthByIndex(13), OrbKit::MonthIndexOutOfRange);
}

TEST_F(LocalizationManagerTest, IsoNames) {
    // Pairs of a language's number and its expected ISO name. Numbers that match no language, such
    // as -1 and 1000, give "en", and so do some inside the range, such as 2.
    const std::pair<int, const char*> cases[] = {
        {0, "en"},  {1, "ar"},  {2, "en"},  {8, "da"},  {10, "en"}, {14, "fr"}, {15, "de"}, {26, "nb"},
        {34, "es"}, {39, "en"}, {40, "zh"}, {41, "zt"}, {42, "en"}, {43, "en"}, {-1, "en"}, {1000, "en"}};
    // The function is static, so the pairs are checked before any manager exists.
    for (const auto& [value, iso] : cases)
        EXPECT_EQ(LocalizationManager::GetISONameByLanguage(static_cast<DeviceLanguage>(value)), iso)
            << value;
    auto l10n = ManagerFor(SystemLanguage::English);
    EXPECT_EQ(l10n->GetCurrentISOName(), "en");
    l10n->ChangeLang(DeviceLanguage::French);
    EXPECT_EQ(l10n->GetCurrentISOName(), "fr");
}

TEST_F(LocalizationManagerTest, AnOutOfRangeLanguageFallsBackUnderItsNumber) {
    auto l10n = ManagerFor(SystemLanguage::English);
    ClearLog();
    // No language has the number 57, so there is no name to print: the log line carries the number
    // itself, and the manager falls back to English as it does for a missing atlas.
    l10n->SetCurrentLang(static_cast<DeviceLanguage>(57));
    EXPECT_EQ(l10n->CurrentLang(), DeviceLanguage::English);
    EXPECT_TRUE(Logged("57 language not exist, change Language to English "));
}

// The order matters as much as the count: month number 1 has to find "January_" at the front, and
// the week begins on Monday.
TEST_F(LocalizationManagerTest, KeyTablesAreFilledWhenMade) {
    auto l10n = ManagerFor(SystemLanguage::English);
    ASSERT_EQ(l10n->MONTH_KEYS.size(), 12u);
    EXPECT_EQ(l10n->MONTH_KEYS.front(), "January_");
    EXPECT_EQ(l10n->MONTH_KEYS.back(), "December_");
    ASSERT_EQ(l10n->WEEK_KEYS.size(), 7u);
    EXPECT_EQ(l10n->WEEK_KEYS.front(), "Monday_");
    EXPECT_EQ(l10n->WEEK_KEYS.back(), "Sunday_");
}

TEST_F(LocalizationManagerTest, NoInstanceOnceTheApplicationQuits) {
    auto l10n = ManagerFor(SystemLanguage::English);
    engine().DeliverQuit();
    EXPECT_FALSE(LocalizationManager::Instance());
    // Quitting makes Instance() give null but doesn't destroy the manager's object, and asking
    // again must not make a second one.
    EXPECT_EQ(ManagerObjects(), 1);
}

}  // namespace
