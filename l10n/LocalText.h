#pragma once
// Shows the localized text of its key in the text widget on the same object.
//
//   scene data: {"type": "Text", "fields": {"fontSize": 36}},
//               {"type": "LocalText", "fields": {"localizationKey": "Play_"}}
//
// An object without a text widget writes "text <key>" to the log when it refreshes and changes nothing.
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "l10n/LocalBase.h"

namespace OrbKit {

class LocalText : public LocalBase {
public:
    void Awake() override;
    void UpdateLocale() override;

    const engine::Ref<engine::Text>& text() const { return _text; }
    static void Bind(engine::ComponentBinder<LocalText>& b);

private:
    engine::Ref<engine::Text> _text;
};

}  // namespace OrbKit
