/*
 * Holds one language's sprite atlas and text table at a time and answers lookups from them.
 * UpdateLang replaces both and lays the override table over the texts; ChangeLang does the same
 * and then refreshes the registered components. Month names and dates are built on
 * GetLocalStringByKey, so they follow the current language too.
 */
#include "l10n/LocalizationManager.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/CivilCalendar.h"
#include "engine/core/Log.h"
#include "engine/data/Asset.h"
#include "engine/data/Resources.h"
#include "engine/render/RenderTypes.h"
#include "l10n/LocalBase.h"
#include "orbkit/utils/OrbJSON.h"

namespace OrbKit {

using Utils::OrbJSON;
using Utils::OrbJSONObject;
using Utils::OrbJSONObjectPtr;

namespace {

constexpr std::string_view kDatePlaceholder = "[DATE]";
constexpr const char* kWeekOfKey = "WeekOf_";
constexpr size_t kShortMonthUnits = 3;  // UTF-16 code units, as the platform counts characters

// ISO codes of values 1..41; everything else is "en".
constexpr const char* kIsoCodes[] = {"ar", "en", "en", "en", "en", "en", "en", "da", "nl", "en", "en",
                                     "en", "fi", "fr", "de", "el", "he", "en", "en", "id", "it", "ja",
                                     "ko", "en", "en", "nb", "pl", "pt", "en", "ru", "en", "en", "en",
                                     "es", "sv", "en", "tr", "en", "en", "zh", "zt"};
static_assert(sizeof(kIsoCodes) / sizeof(kIsoCodes[0]) == 41);

// Missing tables and atlases are an expected case here (the override table is optional, a language
// without atlas falls back): look first, so that Resources does not log a line of its own.
template <typename T>
std::shared_ptr<T> LoadIfPresent(const std::string& path, const std::vector<std::string>& extensions) {
    if (engine::Resources::Locate(path, extensions).empty()) return nullptr;
    return engine::Resources::Load<T>(path);
}

const std::vector<std::string> kAtlasExtensions = {".atlas"};
const std::vector<std::string> kTextExtensions = {".txt", ".json", ".bytes", ""};

// The top-level object of a text table; none (with one log line) when it is unreadable or not an object.
OrbJSONObjectPtr ReadTable(const engine::TextAsset& asset, const std::string& path) {
    std::string_view text = asset.text;
    // Text shorter than three bytes simply compares unequal, so an empty file goes on to the
    // parser.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // editors like to save a BOM
    std::string error;
    std::optional<OrbJSONObjectPtr> parsed = OrbJSON::TryDeserialize(text, &error);
    if (!parsed) {
        engine::Log::Error("Localization table unreadable " + path + ": " + error);
        return nullptr;
    }
    // A table that is just JSON null parses to an empty pointer, so that is tested before isDict
    // is called on it.
    if (!*parsed || !(*parsed)->isDict()) {
        engine::Log::Error("Localization table is not a JSON object " + path);
        return nullptr;
    }
    return *parsed;
}

// The first `units` UTF-16 code units of UTF-8 text, never splitting a character (a pair that would be
// cut in half is left out).
std::string Utf16Prefix(const std::string& text, size_t units) {
    size_t bytes = 0, counted = 0;
    while (bytes < text.size()) {
        const auto lead = static_cast<unsigned char>(text[bytes]);
        // The high bits of the lead byte give the length of the character. A stray continuation
        // byte counts as one, so the scan always moves on.
        size_t length = lead < 0x80         ? 1
                        : lead >> 5 == 0x6  ? 2
                        : lead >> 4 == 0xE  ? 3
                        : lead >> 3 == 0x1E ? 4
                                            : 1;
        // Text that ends inside a character must not carry the byte count past its end.
        length = std::min(length, text.size() - bytes);
        // Four-byte characters lie above U+FFFF and take two UTF-16 units; shorter ones take one.
        const size_t width = length == 4 ? 2 : 1;
        // With 3 units "février" keeps f, é and v, which are 4 bytes.
        if (counted + width > units) break;
        counted += width;
        bytes += length;
    }
    return text.substr(0, bytes);
}

void ReplaceAll(std::string& text, std::string_view what, const std::string& with) {
    // The search resumes behind the inserted text, so a replacement that itself contains the
    // placeholder is not expanded again. The text searched for must not be empty: it would match
    // without end.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

using engine::CivilDate;
using engine::CivilFromDays;

}  // namespace

LocalizationManager::LocalizationManager()
    : MONTH_KEYS{"January_", "February_", "March_",     "April_",   "May_",      "June_",
                 "July_",    "August_",   "September_", "October_", "November_", "December_"},
      WEEK_KEYS{"Monday_", "Tuesday_", "Wednesday_", "Thursday_", "Friday_", "Saturday_", "Sunday_"} {}

void LocalizationManager::Awake() {
    // Goes through UpdateLang, not ChangeLang, so no listener is refreshed here. A system language
    // without a member of its own arrives as Unknown and ends as English unless an atlas of that
    // name exists.
    UpdateLang(DeviceLanguageFromSystem(engine::Application::systemLanguage()));
}

void LocalizationManager::UpdateLang(DeviceLanguage lang) {
    engine::RegisterRenderLoaders();  // the atlas loader; idempotent
    _currentLang = lang;
    _spriteAtlas = LoadIfPresent<engine::SpriteAtlas>(
        STR_LOCALIZATION_PREFIX + DeviceLanguageName(_currentLang), kAtlasExtensions);
    // The atlas alone decides the fallback: a language that has a text table but no atlas becomes
    // English for its texts as well.
    if (!_spriteAtlas) {
        engine::Log::Warning(DeviceLanguageName(_currentLang) +
                             " language not exist, change Language to English ");
        _currentLang = DeviceLanguage::English;
        _spriteAtlas = LoadIfPresent<engine::SpriteAtlas>(
            STR_LOCALIZATION_PREFIX + DeviceLanguageName(_currentLang), kAtlasExtensions);
    }
    // Not fatal: the texts still load, and GetSprite returns null until a language with an atlas
    // is set.
    if (!_spriteAtlas)
        engine::Log::Error("SpriteAltas not existlocalization/UI/" + DeviceLanguageName(_currentLang));

    // Read after the fallback, so both tables belong to the language that _currentLang now names.
    const std::string name = DeviceLanguageName(_currentLang);
    const std::string commonPath = STR_LOCALIZATION_TEXT + name + "_local";
    const std::string extraPath = STR_EXTRA_TEXT + name + "_local";
    auto common = LoadIfPresent<engine::TextAsset>(commonPath, kTextExtensions);
    auto extra = LoadIfPresent<engine::TextAsset>(extraPath, kTextExtensions);

    // The previous language's table goes whole, even when the new one cannot be read: lookups then miss
    // (and say so) instead of showing another language's texts.
    _currentTextsDict = common ? ReadTable(*common, commonPath) : nullptr;
    if (!common) engine::Log::Error("Localization table not found " + commonPath);
    // The empty table keeps dict() usable for the merge below. As it has no keys, no override
    // takes effect in that case.
    if (!_currentTextsDict) _currentTextsDict = OrbJSONObject::CreateDict();

    if (!extra) return;
    OrbJSONObjectPtr overrides = ReadTable(*extra, extraPath);
    if (!overrides) return;
    Utils::OrbJSONDictionary& texts = *_currentTextsDict->dict();
    for (const auto& [key, value] : *overrides->dict())
        if (OrbJSONObjectPtr* existing = texts.Find(key))
            *existing = value;  // changes texts, never adds keys
}

void LocalizationManager::ChangeLang(DeviceLanguage lang) {
    UpdateLang(lang);
    // References whose component is gone read as empty; dropping them here keeps the list from
    // growing with dead entries.
    std::erase_if(baseSet, [](const engine::Ref<LocalBase>& local) { return !local; });
    // A refresh may register or unregister components; it works on the set as it was.
    const std::vector<engine::Ref<LocalBase>> snapshot = baseSet;
    // Each entry is tested again because an earlier refresh may have destroyed its component. One
    // that registers during the loop is not called by this pass; LocalBase::Start shows its
    // content.
    for (const auto& local : snapshot)
        if (local) local->UpdateLocale();
}

void LocalizationManager::AddListener(LocalBase* local) {
    if (!local) return;
    engine::Ref<LocalBase> ref(local);
    // Registering twice leaves one entry, so a switch refreshes the component once and a single
    // RemoveListener is enough.
    if (std::find(baseSet.begin(), baseSet.end(), ref) == baseSet.end()) baseSet.push_back(ref);
}

void LocalizationManager::RemoveListener(LocalBase* local) {
    if (!local) return;
    auto it = std::find(baseSet.begin(), baseSet.end(), engine::Ref<LocalBase>(local));
    if (it != baseSet.end()) baseSet.erase(it);
}

std::string LocalizationManager::GetLocalStringByKey(std::string_view key) const {
    // An empty key is no error: it gives empty text without a log line.
    if (key.empty()) return {};
    // There are two levels of pointer: a null value means the key, or the whole table, is missing,
    // while a null *value is a key stored as JSON null.
    const OrbJSONObjectPtr* value = _currentTextsDict ? _currentTextsDict->dict()->Find(key) : nullptr;
    if (!value) {
        engine::Log::Error("Localization Key not found " + std::string(key));
        return {};
    }
    // A key whose value is JSON null shows as empty text.
    return *value ? (*value)->s() : std::string();
}

std::shared_ptr<engine::Sprite> LocalizationManager::GetSprite(const std::string& fileName) const {
    return _spriteAtlas ? _spriteAtlas->GetSprite(fileName) : nullptr;
}

// The order of month, day and year is the same in every language; only the month name is
// translated. With "January" as the month's text, 2024, 1, 1 gives "January 1,2024", or "Jan
// 1,2024" when short. A month without text leaves " 1,2024", with its leading space.
std::string LocalizationManager::FormatDate(int64_t year, int month, int day, bool shortMonth) const {
    std::string monthName = GetMonthByIndex(month);
    if (shortMonth) monthName = Utf16Prefix(monthName, kShortMonthUnits);
    return monthName + " " + std::to_string(day) + "," + std::to_string(year);
}

std::string LocalizationManager::GetMonthDayYear(int dayStamp) const {
    const CivilDate d = CivilFromDays(dayStamp);
    return FormatDate(d.year, d.month, d.day, false);
}

std::string LocalizationManager::GetMonthDayYear(const Utils::DateTime& curDateTime) const {
    return FormatDate(curDateTime.Year(), curDateTime.Month(), curDateTime.Day(), false);
}

std::string LocalizationManager::GetShortMonthDayYear(int dayStamp) const {
    const CivilDate d = CivilFromDays(dayStamp);
    return FormatDate(d.year, d.month, d.day, true);
}

std::string LocalizationManager::GetShortMonthDayYear(const Utils::DateTime& curDateTime) const {
    return FormatDate(curDateTime.Year(), curDateTime.Month(), curDateTime.Day(), true);
}

std::string LocalizationManager::GetMonthByIndex(int index) const {
    // Months count from 1 and the keys from 0, so the range is tested before the index is formed.
    // A month out of range throws, whereas a valid month without text gives an empty string.
    if (index < 1 || index > static_cast<int>(MONTH_KEYS.size()))
        throw MonthIndexOutOfRange("GetMonthByIndex: month index " + std::to_string(index) +
                                   " is not in 1..12");
    return GetLocalStringByKey(MONTH_KEYS[static_cast<size_t>(index - 1)]);
}

std::string LocalizationManager::GetMonth(int dayStamp) const {
    return GetMonthByIndex(CivilFromDays(dayStamp).month);
}

// The date shown is that of dayStamp itself; it is not moved to the first day of its week, so the
// caller picks the day.
std::string LocalizationManager::GetWeekOf(int dayStamp) const {
    std::string text = GetLocalStringByKey(kWeekOfKey);
    // Texts without the placeholder skip the date, and with it the month lookup and the error it
    // could log.
    if (text.find(kDatePlaceholder) != std::string::npos)
        ReplaceAll(text, kDatePlaceholder, GetMonthDayYear(dayStamp));
    return text;
}

std::string LocalizationManager::GetContentWithDate(const Utils::DateTime& date, std::string_view key) const {
    std::string text = GetLocalStringByKey(key);
    // A missing key has already given empty text, which holds no placeholder and is returned as it
    // is.
    if (text.find(kDatePlaceholder) != std::string::npos)
        ReplaceAll(text, kDatePlaceholder, GetMonthDayYear(date));
    return text;
}

std::string LocalizationManager::GetISONameByLanguage(DeviceLanguage lang) {
    const int value = static_cast<int>(lang);
    // The test guards the index, as value v sits at entry v - 1: French, 14, reads entry 13, "fr".
    // Afrikaans (0), Unknown (42) and numbers outside the enumeration give "en".
    return value >= 1 && value <= 41 ? kIsoCodes[value - 1] : "en";
}

}  // namespace OrbKit
