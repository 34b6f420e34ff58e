/*
 * Registers the localization components by name. This only makes the types known; no component,
 * not even the manager, is created here.
 */
#include "l10n/L10nTypes.h"

#include "engine/core/ComponentBinder.h"
#include "engine/render/RenderTypes.h"
#include "l10n/LanguageSwitch.h"
#include "l10n/LocalDateText.h"
#include "l10n/LocalImage.h"
#include "l10n/LocalText.h"
#include "l10n/LocalizationManager.h"

namespace l10n {

void RegisterTypes() {
    using namespace OrbKit;
    // Runs first so that the loaders are in place before a localized component can be created and
    // ask for an atlas.
    engine::RegisterRenderLoaders();
    // The base first: its subclasses' Bind looks it up.
    engine::ComponentTypes::Register<LocalBase>("LocalBase");
    engine::ComponentTypes::Register<LocalText>("LocalText");
    engine::ComponentTypes::Register<LocalImage>("LocalImage");
    engine::ComponentTypes::Register<LocalDateText>("LocalDateText");
    engine::ComponentTypes::Register<LocalizationManager>("LocalizationManager");
    engine::ComponentTypes::Register<LanguageSwitch>("LanguageSwitch");
}

}  // namespace l10n
