#pragma once
// Steps the game through a list of languages, one per NextLanguage message (a button's click, as a rule),
// with LocalizationManager::ChangeLang, so that every localized text and image follows at once.
//
//   scene data: {"type": "LanguageSwitch", "fields": {"languages": ["English", "French", "German"]}}
//               button: "onClickMessages": [{"ref": "switch", "message": "NextLanguage"}]
//
// The next language is the one after the current language in the list (the first when the current one is
// not listed). A name that is no DeviceLanguage member is skipped with one log line.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

namespace OrbKit {

class LanguageSwitch : public engine::Component {
public:
    std::vector<std::string> languages;

    void NextLanguage();
    static void Bind(engine::ComponentBinder<LanguageSwitch>& b);
};

}  // namespace OrbKit
