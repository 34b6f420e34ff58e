#include "l10n/DeviceLanguage.h"

namespace OrbKit {

namespace {

// Up to ChineseTraditional both enumerations have the same members in the same order: the engine names
// them; this one ends with Unknown where the engine goes on with Hindi.
constexpr int kLastShared = static_cast<int>(DeviceLanguage::ChineseTraditional);
static_assert(static_cast<int>(engine::SystemLanguage::ChineseTraditional) == kLastShared);
constexpr int kCount = static_cast<int>(DeviceLanguage::Unknown) + 1;

}  // namespace

std::string DeviceLanguageName(DeviceLanguage lang) {
    const int value = static_cast<int>(lang);
    if (lang == DeviceLanguage::Unknown) return "Unknown";
    if (value >= 0 && value <= kLastShared)
        return engine::SystemLanguageName(static_cast<engine::SystemLanguage>(value));
    return std::to_string(value);
}

std::optional<DeviceLanguage> DeviceLanguageFromName(std::string_view name) {
    for (int i = 0; i < kCount; ++i)
        if (name == DeviceLanguageName(static_cast<DeviceLanguage>(i))) return static_cast<DeviceLanguage>(i);
    return std::nullopt;
}

// For Hindi the engine's name matches no table entry, so the search comes back empty and value_or
// supplies Unknown.
DeviceLanguage DeviceLanguageFromSystem(engine::SystemLanguage lang) {
    // Both enumerations share names up to ChineseTraditional; match by name so that neither order matters.
    return DeviceLanguageFromName(engine::SystemLanguageName(lang)).value_or(DeviceLanguage::Unknown);
}

}  // namespace OrbKit
