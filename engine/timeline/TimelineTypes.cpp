#include "engine/timeline/TimelineTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/core/ComponentBinder.h"
#include "engine/core/EnumNames.h"
#include "engine/timeline/Animator.h"
#include "engine/timeline/TimelineCodecs.h"

namespace engine {

void RegisterTimelineTypes() {
    RegisterAudioTypes();
    ComponentTypes::Register<TimelinePlayer>("TimelinePlayer");
    ComponentTypes::Register<Animator>("Animator");
    // Data files may name the values of these fields' enums ("wrapMode": "Loop").
    EnumNames::Register<TimelineWrapMode>("TimelineWrapMode", {"Hold", "None", "Loop"});
    EnumNames::Register<TimelineUpdateMode>("TimelineUpdateMode", {"GameTime", "UnscaledGameTime", "Manual"});
}

}  // namespace engine
