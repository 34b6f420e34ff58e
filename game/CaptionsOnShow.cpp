#include "game/CaptionsOnShow.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/GameObject.h"
#include "l10n/LocalBase.h"

void CaptionsOnShow::LateUpdate() {
    // Timelines show the choice points in Update, so this is still before the frame is drawn.
    for (const engine::Ref<OrbKit::LocalBase>& local :
         gameObject()->GetComponentsInChildren<OrbKit::LocalBase>())
        if (local && shown_.insert(local.identity()).second) local->UpdateLocale();
}

void CaptionsOnShow::Bind(engine::ComponentBinder<CaptionsOnShow>&) {}
