#pragma once
namespace engine {
// Registers TimelinePlayer and Animator with the component registry (and the audio types the audio tracks
// load). Idempotent.
void RegisterTimelineTypes();
}  // namespace engine
