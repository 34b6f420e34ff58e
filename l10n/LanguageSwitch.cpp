/*
 * Steps through a configured list of language names. NextLanguage finds the manager's current
 * language in the list, moves to the entry after it, wrapping at the end, and passes the first
 * valid one to ChangeLang.
 */
#include "l10n/LanguageSwitch.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Log.h"
#include "l10n/LocalizationManager.h"

namespace OrbKit {

void LanguageSwitch::NextLanguage() {
    auto manager = LocalizationManager::Instance();
    if (!manager || languages.empty()) return;
    const std::string current = DeviceLanguageName(manager->CurrentLang());
    // Stays 0 when the current language is not listed, so the first entry is tried. With "English"
    // and "French" listed and French current, next is (1 + 1) % 2 = 0, English.
    size_t next = 0;
    for (size_t i = 0; i < languages.size(); ++i)
        if (languages[i] == current) next = (i + 1) % languages.size();
    // Skip names that are no language, but stop after one full turn.
    for (size_t tries = 0; tries < languages.size(); ++tries, next = (next + 1) % languages.size()) {
        if (auto lang = DeviceLanguageFromName(languages[next])) {
            manager->ChangeLang(*lang);
            return;
        }
        // The loop then tries the following name; if none is valid, each is logged once and the
        // language stays.
        engine::Log::Error("LanguageSwitch: no language named '" + languages[next] + "'");
    }
}

void LanguageSwitch::Bind(engine::ComponentBinder<LanguageSwitch>& b) {
    b.Field("languages", &LanguageSwitch::languages);
    b.Message("NextLanguage", &LanguageSwitch::NextLanguage);
}

}  // namespace OrbKit
