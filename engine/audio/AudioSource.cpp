/*
 * Implements a source's playback as a small state machine with two positions. position_ is in
 * seconds and is moved by Advance in game time; it decides when the clip loops or ends. renderPos_
 * is in clip frames and is moved by the mixer as samples are produced. Begin, SetTime and the end
 * of a delay set the second from the first; between those points they run independently. One-shots
 * are extra voices with their own pair of positions, but they share the source's pitch and pause.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/ComponentBinder.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr float kMaxPitch = 3.0f;
}

float AudioSource::ClampedPitch() const {
    return std::clamp(pitch, -kMaxPitch, kMaxPitch);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    if (!clip) return;
    // A time set while stopped is used for one start only, since Begin clears the flag:
    // SetTime(1.5) then Play starts at 1.5 s, and another Play starts from 0.
    Begin(state_ == State::Stopped && timeSet_ ? position_ : 0.0);
}

void AudioSource::PlayDelayed(float delay) {
    // Written as a negated test so that NaN, like zero and negative delays, plays at once.
    if (!(delay > 0)) {
        Play();
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    if (!clip) return;
    // Begin sets the state to Playing and the delay to 0, so both must be assigned after it. A
    // time set beforehand is dropped here.
    Begin(0.0);
    state_ = State::Delayed;
    delay_ = delay;
}

void AudioSource::Begin(double from) {
    state_ = State::Playing;
    // Advance ends a backward clip once its position is 0 or less, so such a start is moved to the
    // clip's end.
    if (ClampedPitch() < 0 && from <= 0) from = clip->length();
    position_ = from;
    renderPos_ = from * clip->frequency();
    // Remembered so that Advance skips the rest of this frame and does not charge the clip for
    // time before it began.
    startFrame_ = Time::frameCount();
    timeSet_ = false;
    delay_ = 0;
}

void AudioSource::Stop() {
    state_ = State::Stopped;
    position_ = renderPos_ = delay_ = 0;
    timeSet_ = false;
    oneShots_.clear();
}

void AudioSource::Pause() {
    // Returning when already paused keeps pausedFrom_ intact; overwriting it with Paused would
    // leave UnPause nothing to go back to. A stopped source can still be paused while one-shots
    // are sounding.
    if (state_ == State::Paused || (state_ == State::Stopped && oneShots_.empty())) return;
    pausedFrom_ = state_;
    state_ = State::Paused;
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    state_ = pausedFrom_;
    // Like a fresh start: the time it was paused in does not count.
    startFrame_ = Time::frameCount();
    for (Voice& v : oneShots_) v.startFrame = startFrame_;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    if (!oneShot) {
        Log::Warning("PlayOneShot was called with a null audio clip.");
        return;
    }
    Voice v;
    v.clip = std::move(oneShot);
    v.volumeScale = volumeScale;
    v.startFrame = Time::frameCount();
    if (ClampedPitch() < 0) v.position = v.clip->length(), v.renderPos = v.clip->samples();
    oneShots_.push_back(std::move(v));
}

bool AudioSource::isPlaying() const {
    return state_ == State::Playing || state_ == State::Delayed ||
           (state_ != State::Paused && !oneShots_.empty());
}

void AudioSource::SetTime(float seconds) {
    float length = clip ? clip->length() : 0.0f;
    // Out-of-range times are clamped: 5 s in a clip of 2 s becomes 2 s, and without a clip the
    // result is 0.
    position_ = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(length));
    renderPos_ = clip ? position_ * clip->frequency() : 0.0;
    if (state_ == State::Stopped) timeSet_ = true;
}

// Unlike Stop, this leaves the one-shots running, because they outlast the clip they were played
// over.
void AudioSource::EndClip() {
    state_ = State::Stopped;
    position_ = renderPos_ = 0;
    timeSet_ = false;
}

void AudioSource::Advance(double dt, int frame) {
    if (state_ == State::Paused) return;
    const double p = ClampedPitch();
    if (state_ == State::Delayed && frame != startFrame_) {
        delay_ -= dt;
        if (delay_ <= 0 && !clip) {
            EndClip();  // the clip was taken away while it waited
        } else if (delay_ <= 0) {
            // The part of this frame after the delay ran out already counts as playing.
            double carried = -delay_;
            state_ = State::Playing;
            delay_ = 0;
            position_ += carried * p;
            renderPos_ = position_ * clip->frequency();
        }
    } else if (state_ == State::Playing && frame != startFrame_) {
        position_ += dt * p;
    }
    // Tested separately from the branches above so that a clip whose delay ended in this frame can
    // also end or loop in it. With pitch 0 neither end is reached and the clip stays in Playing.
    if (state_ == State::Playing) {
        const double length = clip ? clip->length() : 0.0;
        if (!clip) {
            EndClip();
        } else if (p > 0 && position_ >= length) {
            if (loop && length > 0)
                position_ = std::fmod(position_, length);
            else
                EndClip();
        } else if (p < 0 && position_ <= 0) {
            if (loop && length > 0)
                position_ = length + std::fmod(position_, length);
            else
                EndClip();
        }
    }
    for (Voice& v : oneShots_)
        if (frame != v.startFrame) v.position += dt * p;
    // Runs after the move, so a one-shot goes in the frame in which it reaches its end; pitch 0
    // keeps it in the list.
    std::erase_if(oneShots_, [p](const Voice& v) {
        return p > 0 ? v.position >= v.clip->length() : (p < 0 && v.position <= 0);
    });
}

void AudioSource::OnEnable() {
    if (!registered_) {
        AudioMixer::Get().Register(this);
        registered_ = true;
    }
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Stop also clears the one-shots, so nothing is left to resume when the source is enabled
    // again.
    Stop();
    if (registered_) {
        // The mixer holds plain pointers, so a source has to leave its list before it goes away.
        AudioMixer::Get().Unregister(this);
        registered_ = false;
    }
}

void AudioSource::Bind(ComponentBinder<AudioSource>& b) {
    b.Field("clip", &AudioSource::clip);
    b.Field("volume", &AudioSource::volume);
    b.Field("pitch", &AudioSource::pitch);
    b.Field("loop", &AudioSource::loop);
    b.Field("mute", &AudioSource::mute);
    b.Field("playOnAwake", &AudioSource::playOnAwake);
    b.Message("Play", &AudioSource::Play);
    b.Message("Stop", &AudioSource::Stop);
    b.Message("Pause", &AudioSource::Pause);
    b.Message("UnPause", &AudioSource::UnPause);
}

}  // namespace engine
