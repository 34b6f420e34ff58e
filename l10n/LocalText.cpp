/*
 * Copies the current language's text for its key into the text widget found in Awake, at start and
 * on each language change.
 */
#include "l10n/LocalText.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Log.h"
#include "l10n/LocalizationManager.h"

namespace OrbKit {

void LocalText::Awake() {
    LocalBase::Awake();
    _text = GetComponent<engine::Text>();
}

void LocalText::UpdateLocale() {
    if (!_text) {
        engine::Log::Error("text " + localizationKey);
        return;
    }
    // A missing key gives an empty string, which replaces the old text.
    if (auto manager = LocalizationManager::Instance())
        _text->text = manager->GetLocalStringByKey(localizationKey);
}

void LocalText::Bind(engine::ComponentBinder<LocalText>& b) {
    b.Base<LocalBase>();
}

}  // namespace OrbKit
