#pragma once
// One widget a NotifySwitchController fades: the widget, the alpha to fade back in to and its object's own
// active flag to restore. Held by shared pointer and compared by identity, so a widget collected twice
// is two entries and fades twice.
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace NotifyManagerNS {

class GraphicData {
public:
    float originalOpacity = 1;
    bool originalActive = true;
    engine::Ref<engine::Graphic> graphic;
};

}  // namespace NotifyManagerNS
