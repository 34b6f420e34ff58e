#pragma once
// Chooses the display language, loads that language's text table and sprite atlas from the app's
// resources, answers key lookups, formats localized dates, and refreshes every registered localized
// component (LocalText, LocalImage) when the language is changed at run time. One instance, made on first
// use from the system language (OrbKit::Singleton); none once the application is quitting.
//
//   auto l10n = LocalizationManager::Instance();
//   std::string caption = l10n->GetLocalStringByKey("Play_");
//   std::string when = l10n->GetMonthDayYear(19000);        // "January 8,2022" in English
//   l10n->ChangeLang(DeviceLanguage::French);               // every LocalText now shows French
//
// Resources, per supported language <Name> (the DeviceLanguage member name):
//   localization/UI/<Name>                  sprite atlas; its presence is what makes a language supported
//   localization/commontext/<Name>_local    text table (one JSON object of key -> text); required
//   localization/extraText/<Name>_local     override table; optional; only changes keys the first has
// A language without an atlas falls back to English with the log line
// "<Name> language not exist, change Language to English ".
//
// Errors: GetMonthByIndex throws MonthIndexOutOfRange for an index outside 1..12.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "l10n/DeviceLanguage.h"
#include "orbkit/utils/DateTime.h"
#include "orbkit/utils/OrbJSONObject.h"
#include "orbkit/utils/Singleton.h"

namespace OrbKit {

class LocalBase;

class MonthIndexOutOfRange : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class LocalizationManager : public Singleton<LocalizationManager> {
public:
    static constexpr const char* STR_LOCALIZATION_PREFIX = "localization/UI/";
    static constexpr const char* STR_LOCALIZATION_TEXT = "localization/commontext/";
    static constexpr const char* STR_EXTRA_TEXT = "localization/extraText/";

    LocalizationManager();

    // Loads the system language when the manager is made; components refresh themselves when they start.
    void Awake() override;

    DeviceLanguage CurrentLang() const { return _currentLang; }
    // Reloads tables and atlas for lang; texts already shown stay until their components next refresh.
    void SetCurrentLang(DeviceLanguage lang) { UpdateLang(lang); }
    // Loads lang, then refreshes every registered component.
    void ChangeLang(DeviceLanguage lang);

    const std::shared_ptr<engine::SpriteAtlas>& GetAtlas() const { return _spriteAtlas; }

    void AddListener(LocalBase* local);
    void RemoveListener(LocalBase* local);
    size_t ListenerCount() const { return baseSet.size(); }

    // The text of key; "" for an empty key (silently) and for a missing one (with the error line
    // "Localization Key not found <key>").
    std::string GetLocalStringByKey(std::string_view key) const;
    // The sprite of that name in the current atlas; none without atlas or sprite.
    std::shared_ptr<engine::Sprite> GetSprite(const std::string& fileName) const;

    // "<month> <day>,<year>", e.g. "March 7,2021"; a day stamp counts days from 1 January 1970.
    std::string GetMonthDayYear(int dayStamp) const;
    std::string GetMonthDayYear(const Utils::DateTime& curDateTime) const;
    // As the long date with the month name cut to its first three characters ("Mar 7,2021").
    std::string GetShortMonthDayYear(int dayStamp) const;
    std::string GetShortMonthDayYear(const Utils::DateTime& curDateTime) const;
    // The name of month index, 1 = January ... 12 = December.
    std::string GetMonthByIndex(int index) const;
    std::string GetMonth(int dayStamp) const;
    // The "WeekOf_" text with every "[DATE]" replaced by the long date of dayStamp.
    std::string GetWeekOf(int dayStamp) const;
    // The text of key with every "[DATE]" replaced by the long date of date.
    std::string GetContentWithDate(const Utils::DateTime& date, std::string_view key) const;

    std::string GetCurrentISOName() const { return GetISONameByLanguage(_currentLang); }
    // "en" for Afrikaans, Unknown and any value outside 1..41; "zt" for ChineseTraditional.
    static std::string GetISONameByLanguage(DeviceLanguage lang);

    // The current texts (a JSON object); none before the first language is loaded.
    const Utils::OrbJSONObjectPtr& currentTextsDict() const { return _currentTextsDict; }

    // Month keys "January_" ... "December_"; weekday keys "Monday_" ... "Sunday_" (kept for callers).
    std::vector<std::string> MONTH_KEYS;
    std::vector<std::string> WEEK_KEYS;

private:
    void UpdateLang(DeviceLanguage lang);
    std::string FormatDate(int64_t year, int month, int day, bool shortMonth) const;

    Utils::OrbJSONObjectPtr _currentTextsDict;
    std::shared_ptr<engine::SpriteAtlas> _spriteAtlas;
    std::vector<engine::Ref<LocalBase>> baseSet;  // registration order; no duplicates
    DeviceLanguage _currentLang = DeviceLanguage::English;
};

}  // namespace OrbKit
