#pragma once
// The system-language enumeration the localization manager works in. Its numbering and member names are
// fixed: the name is part of every localization resource path ("localization/UI/French") and the number
// indexes the manager's ISO table. It differs from the engine's SystemLanguage after ChineseTraditional
// (the engine also knows Hindi), so convert with DeviceLanguageFromSystem.
//
//   DeviceLanguage lang = DeviceLanguageFromSystem(engine::Application::systemLanguage());
//   std::string folder = "localization/UI/" + DeviceLanguageName(lang);       // ".../French"
//   std::optional<DeviceLanguage> de = DeviceLanguageFromName("German");
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Application.h"

namespace OrbKit {

enum class DeviceLanguage {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42
};

// The member name ("ChineseSimplified"); a value outside the enumeration gives its number ("57"), as the
// platform prints such values.
std::string DeviceLanguageName(DeviceLanguage lang);
// The member of that exact name (case-sensitive), if any.
std::optional<DeviceLanguage> DeviceLanguageFromName(std::string_view name);
// The same language; one this enumeration lacks (Hindi) is Unknown.
DeviceLanguage DeviceLanguageFromSystem(engine::SystemLanguage lang);

}  // namespace OrbKit
