#include "engine/audio/AudioTypes.h"

#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentBinder.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/files/SafeFile.h"

namespace engine {

namespace {
// A sound of the game is seconds long; far more than this is no clip of ours (or a device).
constexpr size_t kMaxClipFileBytes = size_t{256} << 20;

std::shared_ptr<AudioClip> LoadClip(const std::string& file, const std::string& path) {
    std::string why;
    std::optional<std::string> read = SafeFile::ReadText(file, kMaxClipFileBytes, &why);
    if (!read) {
        Log::Error("AudioClip: " + why);
        return nullptr;
    }
    const std::string& bytes = *read;
    std::string error;
    std::shared_ptr<AudioClip> clip;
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
    static bool loaderRegistered = false;
    if (!loaderRegistered) {
        loaderRegistered = true;
        Resources::RegisterLoader<AudioClip>({".wav", ".tone"}, LoadClip);
    }
}

}  // namespace engine
