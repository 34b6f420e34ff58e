#include "engine/audio/AudioTypes.h"

#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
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
        // A sound is never worth stopping the game for: one warning, and the sound is skipped.
        Log::Warning("AudioClip: " + why);
        return nullptr;
    }
    const std::string& bytes = *read;
    std::string error;
    std::shared_ptr<AudioClip> clip;
    auto ends = [&file](const std::string& ext) {
        return file.size() >= ext.size() && file.compare(file.size() - ext.size(), ext.size(), ext) == 0;
    };
    if (ends(".synth")) {
        clip = Synth::FromSynthText(path, bytes, error);
    } else if (ends(".tone")) {
        clip = AudioClip::FromToneText(path, bytes, error);
    } else {
        clip =
            AudioClip::FromWav(path, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, error);
    }
    // A sound is never worth stopping the game for: one warning, and the sound is skipped.
    if (!clip) Log::Warning("AudioClip: cannot load '" + path + "': " + error);
    return clip;
}
}  // namespace

void RegisterAudioTypes() {
    ComponentTypes::Register<AudioSource>("AudioSource");
    static bool loaderRegistered = false;
    if (!loaderRegistered) {
        loaderRegistered = true;
        Resources::RegisterLoader<AudioClip>({".synth", ".wav", ".tone"}, LoadClip);
    }
}

}  // namespace engine
