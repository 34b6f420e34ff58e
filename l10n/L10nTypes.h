#pragma once
// Registers the localization module's component types (LocalText, LocalImage, LocalDateText, LanguageSwitch,
// the LocalizationManager and the LocalBase base) with the component registry, and the resource loaders for
// the sprite atlases it loads. Call once after the engine starts; calling again does nothing.
//
//   engine::Engine engine(config);
//   engine::RegisterUITypes();   // Text and Image, which the localized components sit on
//   l10n::RegisterTypes();
namespace l10n {
void RegisterTypes();
}  // namespace l10n
