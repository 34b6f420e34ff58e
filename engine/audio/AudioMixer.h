#pragma once
// The engine's mixer: it knows every enabled AudioSource, advances them in game time once per frame (frame
// step 2, an Input hook it installs when the first source is enabled) and mixes what they play into float
// samples for an output device. Mixing is pulled by the output (AudioOutput) on the main thread; nothing
// here runs on another thread.
//
//   std::vector<float> out(2 * 512);
//   AudioMixer::Get().Mix(out.data(), 512, 2, 44100);   // the next 512 stereo frames
//
// AudioListener's volume scales the mix; AudioListener::SetPause(true) holds every source where it is and
// silences the output. The mix passes a peak limiter: no sample goes past kCeiling (-1 dBFS).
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
    // The loudest sample the mix may hold: -1 dBFS. Louder mixes are limited, never clipped.
    static constexpr float kCeiling = 0.891251f;
    // Seconds the limiter takes to give back most of the gain it took.
    static constexpr float kLimiterRelease = 0.08f;

    // The running engine's mixer (made on first use).
    static AudioMixer& Get();

    // Interleaved frames at sampleRate; adds nothing for sources that are stopped, paused or muted, and
    // advances each playing voice's device position (not its game-time position).
    void Mix(float* out, int frames, int channels, int sampleRate);
    int sourceCount() const { return static_cast<int>(sources_.size()); }
    // The limiter's present gain (1: not limiting).
    float limiterGain() const { return limiterGain_; }

    // ---- used by AudioSource ----
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);

private:
    friend class AudioListener;
    void Advance();
    void Limit(float* out, int frames, int channels, int sampleRate);

    std::vector<AudioSource*> sources_;
    float volume_ = 1;
    bool paused_ = false;
    float limiterGain_ = 1;
};

}  // namespace engine
