#pragma once
// A LocalText for texts with a date in them: shows the text of its key with every "[DATE]" replaced by
// the localized long (or short) date of a day stamp (days since 1 January 1970), e.g. the "WeekOf_" text.
//
//   scene data: {"type": "Text"},
//               {"type": "LocalDateText", "fields": {"localizationKey": "WeekOf_", "dayStamp": 19723}}
//   // English: "Week of January 1,2024"; French: "Semaine du Janvier 1,2024"
//
// A key without "[DATE]" shows its text unchanged; an object without a text widget writes "text <key>" to
// the log when it refreshes, as LocalText does.
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "l10n/LocalBase.h"

namespace OrbKit {

class LocalDateText : public LocalBase {
public:
    int dayStamp = 0;
    bool shortDate = false;

    void Awake() override;
    void UpdateLocale() override;

    const engine::Ref<engine::Text>& text() const { return _text; }
    static void Bind(engine::ComponentBinder<LocalDateText>& b);

private:
    engine::Ref<engine::Text> _text;
};

}  // namespace OrbKit
