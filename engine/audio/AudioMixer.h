#pragma once
// The engine's mixer: it knows every enabled AudioSource, advances them in game time once per frame (frame
// step 2, an Input hook it installs when the first source is enabled) and mixes what they play into float
// samples for an output device. Mixing is pulled by the output (AudioOutput) on the main thread; nothing
// here runs on another thread.
//
//   std::vector<float> out(2 * 512);
//   AudioMixer::Get().Mix(out.data(), 512, 2, 44100);   // the next 512 stereo frames
//
// AudioListener's volume scales the mix; AudioListener::SetPause(true) holds every source where it is.
#include <vector>

namespace engine {

class AudioSource;

class AudioListener {
public:
    static float volume();
    static void SetVolume(float volume);  // clamped to [0, 1]
    static bool pause();
    static void SetPause(bool paused);
};

class AudioMixer {
public:
    // The running engine's mixer (made on first use).
    static AudioMixer& Get();

    // Interleaved frames at sampleRate; adds nothing for sources that are stopped, paused or muted, and
    // advances each playing voice's device position (not its game-time position).
    void Mix(float* out, int frames, int channels, int sampleRate);
    int sourceCount() const { return static_cast<int>(sources_.size()); }

    // ---- used by AudioSource ----
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);

private:
    friend class AudioListener;
    void Advance();

    std::vector<AudioSource*> sources_;
    float volume_ = 1;
    bool paused_ = false;
};

}  // namespace engine
