#pragma once
namespace engine {
// Registers AudioSource with the component registry and teaches Resources to load AudioClip from ".wav"
// and ".tone" files. Idempotent.
void RegisterAudioTypes();
}  // namespace engine
