#pragma once
// A player of audio clips on a game object. Its clock is game time: the mixer advances every playing source
// by the frame's delta time x pitch at frame step 2 (the Input phase) of every frame after the one it was
// started in, so a clip of 1 s started in one frame reads isPlaying() == false from the frame in which 1 s of
// game time has passed. Without an audio device the game is silent but every source keeps this timing.
//
//   auto source = obj->AddComponent<AudioSource>();
//   source->clip = Resources::Load<AudioClip>("audio/click");
//   source->pitch = 2;                 // twice as fast: ends after length / 2
//   source->Play();
//   source->PlayOneShot(other, 0.5f);  // overlaps the clip; Stop() ends both
//
// Rules: Play() starts the clip from the beginning (or from time() when it was set while stopped);
// playing again restarts it. Stop() and the natural end (without loop) put time() back to 0. A disabled
// or inactive source cannot play (one warning) and stops when it is disabled; playOnAwake plays it each
// time it is enabled. Pitch is clamped to [-3, 3]; a negative pitch plays backwards from the end.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

template <typename T>
class ComponentBinder;
class AudioMixer;

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // clamped to [0, 1] when mixed
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;

    void Play();
    // Starts after delay seconds of game time (isPlaying() is true while it waits).
    void PlayDelayed(float delay);
    void Stop();
    void Pause();
    void UnPause();
    // Plays clip once over whatever this source plays, at volume x volumeScale; it keeps its own position.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);

    // The clip or a one-shot is playing (or waiting for its delay); false while paused.
    bool isPlaying() const;
    bool isPaused() const { return state_ == State::Paused; }
    // Playback position of the clip in seconds.
    float time() const { return static_cast<float>(position_); }
    void SetTime(float seconds);
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    void OnEnable() override;
    void OnDisable() override;

    static void Bind(ComponentBinder<AudioSource>& b);

private:
    friend class AudioMixer;
    enum class State { Stopped, Delayed, Playing, Paused };
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1;
        double position = 0;   // seconds, game time
        double renderPos = 0;  // frames of the clip already sent to the device
        int startFrame = 0;
    };

    float ClampedPitch() const;
    void Begin(double from);
    void Advance(double dt, int frame);
    void EndClip();

    State state_ = State::Stopped;
    State pausedFrom_ = State::Stopped;
    double position_ = 0;
    double renderPos_ = 0;
    double delay_ = 0;
    bool timeSet_ = false;
    int startFrame_ = -1;
    std::vector<Voice> oneShots_;
    bool registered_ = false;
};

}  // namespace engine
