/*
 * Runs the audio registration before adding its own two components, so one call to
 * RegisterTimelineTypes covers both groups.
 */
#include "engine/timeline/TimelineTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/core/ComponentBinder.h"
#include "engine/timeline/Animator.h"
#include "engine/timeline/TimelineCodecs.h"

namespace engine {

void RegisterTimelineTypes() {
    RegisterAudioTypes();
    ComponentTypes::Register<TimelinePlayer>("TimelinePlayer");
    ComponentTypes::Register<Animator>("Animator");
}

}  // namespace engine
