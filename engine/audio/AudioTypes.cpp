/*
 * Connects audio to the engine's registries: AudioSource becomes a component type, and LoadClip
 * becomes the resource loader that turns a sound file into an AudioClip.
 */
#include "engine/audio/AudioTypes.h"

#include <fstream>
#include <iterator>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentBinder.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace engine {

namespace {
std::shared_ptr<AudioClip> LoadClip(const std::string& file, const std::string& path) {
    // Binary mode keeps WAV bytes unchanged on platforms that translate line ends.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("AudioClip: cannot read '" + file + "'");
        return nullptr;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    std::shared_ptr<AudioClip> clip;
    // The size test comes first because size() - 5 would wrap around for a shorter name. The match
    // is case-sensitive, and whatever does not end in ".tone" is parsed as WAV.
    if (file.size() >= 5 && file.compare(file.size() - 5, 5, ".tone") == 0) {
        clip = AudioClip::FromToneText(path, bytes, error);
    } else {
        clip =
            AudioClip::FromWav(path, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, error);
    }
    if (!clip) Log::Error("AudioClip: cannot load '" + path + "': " + error);
    return clip;
}
}  // namespace

void RegisterAudioTypes() {
    ComponentTypes::Register<AudioSource>("AudioSource");
    // Limits the loader to one registration per process, while the component type is registered on
    // each call.
    static bool loaderRegistered = false;
    if (!loaderRegistered) {
        loaderRegistered = true;
        Resources::RegisterLoader<AudioClip>({".wav", ".tone"}, LoadClip);
    }
}

}  // namespace engine
