/*
 * Looks up the sprite of its key in the manager's current atlas on each refresh and hands it to
 * the image widget that Awake found.
 */
#include "l10n/LocalImage.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Log.h"
#include "l10n/LocalizationManager.h"

namespace OrbKit {

void LocalImage::Awake() {
    LocalBase::Awake();
    _image = GetComponent<engine::Image>();
}

void LocalImage::UpdateLocale() {
    if (!_image) {
        engine::Log::Error("image " + localizationKey);
        return;
    }
    // A missing sprite is assigned too, replacing the previous language's picture.
    if (auto manager = LocalizationManager::Instance()) _image->sprite = manager->GetSprite(localizationKey);
}

void LocalImage::Bind(engine::ComponentBinder<LocalImage>& b) {
    b.Base<LocalBase>();
}

}  // namespace OrbKit
