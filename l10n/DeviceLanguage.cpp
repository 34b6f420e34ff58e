/*
 * Translates between languages, their names and the engine's own enumeration through one table of
 * names. A language's number indexes the table to get its name, and a name is searched for in it
 * to get the language back. The conversion from the engine's enumeration goes through the name as
 * well.
 */
#include "l10n/DeviceLanguage.h"

namespace OrbKit {

namespace {

// Order matters: each name stands at the index of its enum value, such as "French" at 14 and
// "Unknown" at 42. The strings also end up in resource paths, so their spelling has to match the
// folders.
constexpr const char* kNames[] = {"Afrikaans",
                                  "Arabic",
                                  "Basque",
                                  "Belarusian",
                                  "Bulgarian",
                                  "Catalan",
                                  "Chinese",
                                  "Czech",
                                  "Danish",
                                  "Dutch",
                                  "English",
                                  "Estonian",
                                  "Faroese",
                                  "Finnish",
                                  "French",
                                  "German",
                                  "Greek",
                                  "Hebrew",
                                  "Hungarian",
                                  "Icelandic",
                                  "Indonesian",
                                  "Italian",
                                  "Japanese",
                                  "Korean",
                                  "Latvian",
                                  "Lithuanian",
                                  "Norwegian",
                                  "Polish",
                                  "Portuguese",
                                  "Romanian",
                                  "Russian",
                                  "SerboCroatian",
                                  "Slovak",
                                  "Slovenian",
                                  "Spanish",
                                  "Swedish",
                                  "Thai",
                                  "Turkish",
                                  "Ukrainian",
                                  "Vietnamese",
                                  "ChineseSimplified",
                                  "ChineseTraditional",
                                  "Unknown"};
constexpr int kCount = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));
// Stops the build when a name or member is added on one side only: 43 names must equal Unknown's
// 42 plus 1, which needs Unknown to stay last. Only the count is compared, so two swapped names
// would still compile.
static_assert(kCount == static_cast<int>(DeviceLanguage::Unknown) + 1);

}  // namespace

std::string DeviceLanguageName(DeviceLanguage lang) {
    const int value = static_cast<int>(lang);
    // An enum variable can hold a number that no member has, so both ends are checked before
    // indexing: 43 gives "43" and -1 gives "-1".
    return value >= 0 && value < kCount ? std::string(kNames[value]) : std::to_string(value);
}

std::optional<DeviceLanguage> DeviceLanguageFromName(std::string_view name) {
    // The names are all different, so the first match is the only one. "Unknown" is in the table
    // and yields a value, whereas "french" or a number such as "57" yields none.
    for (int i = 0; i < kCount; ++i)
        if (name == kNames[i]) return static_cast<DeviceLanguage>(i);
    return std::nullopt;
}

// For Hindi the engine's name matches no table entry, so the search comes back empty and value_or
// supplies Unknown.
DeviceLanguage DeviceLanguageFromSystem(engine::SystemLanguage lang) {
    // Both enumerations share names up to ChineseTraditional; match by name so that neither order matters.
    return DeviceLanguageFromName(engine::SystemLanguageName(lang)).value_or(DeviceLanguage::Unknown);
}

}  // namespace OrbKit
