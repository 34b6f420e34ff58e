/*
 * Fetches the text of its key on each refresh, fills in the date and only then writes the finished
 * string to the text widget found in Awake. Text and month name come from the same manager, so
 * both are in the same language.
 */
#include "l10n/LocalDateText.h"

#include <string_view>

#include "engine/core/ComponentBinder.h"
#include "engine/core/Log.h"
#include "l10n/LocalizationManager.h"

namespace OrbKit {

void LocalDateText::Awake() {
    LocalBase::Awake();
    _text = GetComponent<engine::Text>();
}

void LocalDateText::UpdateLocale() {
    if (!_text) {
        engine::Log::Error("text " + localizationKey);
        return;
    }
    auto manager = LocalizationManager::Instance();
    if (!manager) return;
    constexpr std::string_view kPlaceholder = "[DATE]";
    std::string text = manager->GetLocalStringByKey(localizationKey);
    size_t at = text.find(kPlaceholder);
    if (at != std::string::npos) {
        const std::string date =
            shortDate ? manager->GetShortMonthDayYear(dayStamp) : manager->GetMonthDayYear(dayStamp);
        // The search goes on behind the inserted date, so inserted text is never scanned again and
        // the loop ends.
        for (; at != std::string::npos; at = text.find(kPlaceholder, at + date.size()))
            text.replace(at, kPlaceholder.size(), date);
    }
    _text->text = text;
}

void LocalDateText::Bind(engine::ComponentBinder<LocalDateText>& b) {
    b.Base<LocalBase>();
    b.Field("dayStamp", &LocalDateText::dayStamp);
    b.Field("shortDate", &LocalDateText::shortDate);
}

}  // namespace OrbKit
