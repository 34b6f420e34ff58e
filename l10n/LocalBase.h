#pragma once
// The base of components that show localized content for one key: they register with the localization
// manager when created (making it if needed), show the current language's content when they start, and
// again whenever LocalizationManager::ChangeLang switches the language; they unregister when destroyed,
// unless the manager is already gone (the application is quitting), which they never bring back.
//
//   class LocalTitle : public OrbKit::LocalBase {
//       void UpdateLocale() override {
//           auto l10n = LocalizationManager::Instance();
//           if (l10n) title->text = l10n->GetLocalStringByKey(localizationKey);
//       }
//   };
#include <string>

#include "engine/core/Component.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

namespace OrbKit {

class LocalBase : public engine::Component {
public:
    std::string localizationKey;  // the text key or the sprite name

    // Shows the current language's content for localizationKey.
    virtual void UpdateLocale() = 0;

    void Start() override;
    // Registers with the manager; subclasses extend it to find their widget.
    void Awake() override;
    void OnDestroy() override;

    static void Bind(engine::ComponentBinder<LocalBase>& b);
};

}  // namespace OrbKit
