#include "l10n/LocalBase.h"

#include "engine/core/ComponentBinder.h"
#include "l10n/LocalizationManager.h"

namespace OrbKit {

void LocalBase::Start() {
    UpdateLocale();
}

void LocalBase::Awake() {
    if (auto manager = LocalizationManager::Instance()) manager->AddListener(this);
}

void LocalBase::OnDestroy() {
    // While quitting the instance reads as none, so this neither unregisters nor makes a new manager.
    if (auto manager = LocalizationManager::Instance()) manager->RemoveListener(this);
}

void LocalBase::Bind(engine::ComponentBinder<LocalBase>& b) {
    b.Field("localizationKey", &LocalBase::localizationKey);
}

}  // namespace OrbKit
