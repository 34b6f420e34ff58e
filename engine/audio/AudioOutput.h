#pragma once
// The sound card: opens the SDL audio device (SDL_INIT_AUDIO only, stereo float at 44.1 kHz) and, once per
// frame (an EndOfFrame hook of the running engine), pulls the mixer's next samples into the device's queue,
// keeping about kLatencySeconds queued. Everything runs on the main thread (SDL's queue, no callback).
//
//   engine::AudioOutput::Open();     // the window front-end; false and one log line without a device
//   ...
//   engine::AudioOutput::Close();    // also done when the engine goes
//
// Without a device (CI, a server) the game runs on silent: sources keep their game-time clocks.
// OpenSilent() is a device that plays nowhere at the same pace (one frame's worth of samples per frame):
// headless runs, autoplay and a muted window; its sink sees the mixed samples (tests, recordings).
#include <functional>

namespace engine {

class AudioOutput {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;
    static constexpr double kLatencySeconds = 0.08;

    static bool Open();
    // The silent device (one per engine, like the sound card; false without a running engine).
    static bool OpenSilent(std::function<void(const float* samples, int frames)> sink = {});
    static void Close();
    static bool isOpen();
    static bool isSilent();
    // The sample rate the device plays at (SDL converts from ours when it differs); 0 when closed.
    static int deviceSampleRate();
    // Frames handed to the device so far (for tests and diagnostics).
    static long long framesQueued();
};

}  // namespace engine
