/*
 * Pulls sound from the mixer at the end of each frame and passes it to an SDL audio queue or, in
 * silent mode, to an optional callback. One global device record holds the state of whichever mode
 * is open, and opening again while it is open changes nothing. Either way of opening needs a
 * running engine, on which it installs a frame hook. Closing releases the device, removes the hook
 * and clears the record.
 */
#include "engine/audio/AudioOutput.h"

#include <SDL.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// A default-made record means closed. A non-zero id marks an SDL device and the silent flag marks
// the silent one; the two are not set together.
struct Device {
    SDL_AudioDeviceID id = 0;
    bool silent = false;
    double owed = 0;  // silent device: frames of time not mixed yet
    std::function<void(const float*, int)> sink;
    int hook = 0;
    // The engine the hook was added to; the hook number is used only while this is still the
    // current engine.
    Engine* engine = nullptr;
    int deviceRate = 0;
    long long queued = 0;
    std::vector<float> buffer;
};
Device g_device;

// Tops the queue up to the target latency instead of adding a fixed amount, so uneven frame times
// even out. With a target of 2000 frames and 1500 waiting, it mixes 500.
void Pump() {
    if (!g_device.id) return;
    constexpr int bytesPerFrame = static_cast<int>(sizeof(float)) * AudioOutput::kChannels;
    const int target = static_cast<int>(AudioOutput::kLatencySeconds * AudioOutput::kSampleRate);
    const int waiting = static_cast<int>(SDL_GetQueuedAudioSize(g_device.id) / bytesPerFrame);
    if (waiting >= target) return;
    const int frames = target - waiting;
    g_device.buffer.resize(static_cast<size_t>(frames) * AudioOutput::kChannels);
    AudioMixer::Get().Mix(g_device.buffer.data(), frames, AudioOutput::kChannels, AudioOutput::kSampleRate);
    // Only frames that SDL accepted are counted; it returns 0 on success.
    if (SDL_QueueAudio(g_device.id, g_device.buffer.data(), static_cast<Uint32>(frames * bytesPerFrame)) == 0)
        g_device.queued += frames;
}

// The silent device takes exactly one frame's worth of samples per frame (of unscaled time: a sound card
// keeps playing while the game's clock is held), so voices advance as they do on a sound card.
void PumpSilent() {
    if (!g_device.silent) return;
    g_device.owed += static_cast<double>(Time::unscaledDeltaTime()) * AudioOutput::kSampleRate;
    const int frames = static_cast<int>(std::floor(g_device.owed));
    if (frames <= 0) return;
    // The fraction stays owed, so rounding never drifts: 735.3 frames owed mixes 735 and carries
    // 0.3 into the next frame.
    g_device.owed -= frames;
    g_device.buffer.resize(static_cast<size_t>(frames) * AudioOutput::kChannels);
    AudioMixer::Get().Mix(g_device.buffer.data(), frames, AudioOutput::kChannels, AudioOutput::kSampleRate);
    g_device.queued += frames;
    // The buffer is reused by the next pump, so a sink that wants to keep the samples must copy
    // them.
    if (g_device.sink) g_device.sink(g_device.buffer.data(), frames);
}

// The static flag keeps repeated opening from adding the reset hook again.
void HookReset() {
    static bool resetHooked = false;
    if (!resetHooked) {
        resetHooked = true;
        Engine::AddResetHook([] { AudioOutput::Close(); });
    }
}

}  // namespace

// If an output is already open, of either kind, this returns true and the sink passed in is not
// used.
bool AudioOutput::OpenSilent(std::function<void(const float* samples, int frames)> sink) {
    if (isOpen()) return true;
    Engine* engine = Engine::currentOrNull();
    if (!engine) return false;
    g_device.silent = true;
    g_device.engine = engine;
    g_device.deviceRate = kSampleRate;
    g_device.sink = std::move(sink);
    HookReset();
    g_device.hook = engine->AddFrameHook(FramePhase::EndOfFrame, PumpSilent);
    return true;
}

bool AudioOutput::Open() {
    if (isOpen()) return true;
    Engine* engine = Engine::currentOrNull();
    if (!engine) {
        Log::Warning("AudioOutput: no engine is running; the game runs silent");
        return false;
    }
    // SDL counts subsystem starts, so each success here needs one matching quit: below when the
    // device fails to open, otherwise in Close.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("AudioOutput: no audio device (") + SDL_GetError() +
                     "); the game runs silent");
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    // No allowed changes: SDL converts our stereo float stream to whatever the device plays.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        Log::Warning(std::string("AudioOutput: no audio device (") + SDL_GetError() +
                     "); the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    g_device.id = id;
    g_device.deviceRate = have.freq;
    g_device.engine = engine;
    g_device.queued = 0;
    HookReset();
    g_device.hook = engine->AddFrameHook(FramePhase::EndOfFrame, Pump);
    // SDL opens devices paused, so playback starts only here, once the record and the hook are in
    // place.
    SDL_PauseAudioDevice(id, 0);
    Log::Info("AudioOutput: playing on '" +
              std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") + "' at " +
              std::to_string(have.freq) + " Hz");
    return true;
}

void AudioOutput::Close() {
    if (!isOpen()) return;
    if (g_device.id) {
        SDL_CloseAudioDevice(g_device.id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // The engine may already be gone (this also runs from its reset hook).
    if (Engine::currentOrNull() == g_device.engine && g_device.engine)
        g_device.engine->RemoveFrameHook(g_device.hook);
    // Also drops the sink, the owed time and the frame count, so framesQueued reads 0 after
    // closing.
    g_device = Device{};
}

bool AudioOutput::isOpen() {
    return g_device.id != 0 || g_device.silent;
}
bool AudioOutput::isSilent() {
    return g_device.silent;
}
int AudioOutput::deviceSampleRate() {
    return isOpen() ? g_device.deviceRate : 0;
}
long long AudioOutput::framesQueued() {
    return g_device.queued;
}

}  // namespace engine
