#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

std::unique_ptr<AudioMixer> g_mixer;

// Mixes one voice into out; returns the device position it reached. A voice that runs off its clip without
// looping is silent from there on (its game-time clock ends it).
double MixVoice(const AudioClip& clip, double pos, double step, bool loop, float gain, float* out, int frames,
                int channels) {
    const double length = clip.samples();
    for (int f = 0; f < frames; ++f) {
        if (pos < 0 || pos >= length) {
            if (!loop || length <= 0) break;
            pos = pos < 0 ? pos + length : pos - length;
            if (pos < 0 || pos >= length) break;
        }
        for (int c = 0; c < channels; ++c)
            out[f * channels + c] += clip.SampleAt(pos, c % clip.channels(), loop) * gain;
        pos += step;
    }
    return pos;
}

}  // namespace

AudioMixer& AudioMixer::Get() {
    if (!g_mixer) {
        // The reset hook is added once per process, but the frame hook below is added again with
        // each new mixer.
        static bool resetHooked = false;
        if (!resetHooked) {
            resetHooked = true;
            Engine::AddResetHook([] { g_mixer.reset(); });
        }
        g_mixer = std::make_unique<AudioMixer>();
        Engine::current().AddFrameHook(FramePhase::Input, [] {
            if (g_mixer) g_mixer->Advance();
        });
    }
    return *g_mixer;
}

void AudioMixer::Register(AudioSource* source) {
    // A source listed twice would be advanced and mixed twice, so a repeated call changes nothing.
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioMixer::Unregister(AudioSource* source) {
    std::erase(sources_, source);
}

void AudioMixer::Advance() {
    if (paused_) return;
    const double dt = Time::deltaTime();
    const int frame = Time::frameCount();
    for (AudioSource* s : sources_) s->Advance(dt, frame);
}

void AudioMixer::Mix(float* out, int frames, int channels, int sampleRate) {
    if (frames <= 0 || channels <= 0 || sampleRate <= 0) return;
    std::fill(out, out + static_cast<size_t>(frames) * static_cast<size_t>(channels), 0.0f);
    if (paused_) return;
    for (AudioSource* s : sources_) {
        if (s->state_ == AudioSource::State::Paused) continue;
        const float gain = s->mute ? 0.0f : std::clamp(s->volume, 0.0f, 1.0f) * volume_;
        const double pitch = s->ClampedPitch();
        if (s->state_ == AudioSource::State::Playing && s->clip) {
            double step = pitch * s->clip->frequency() / sampleRate;
            s->renderPos_ = MixVoice(*s->clip, s->renderPos_, step, s->loop, gain, out, frames, channels);
        }
        for (AudioSource::Voice& v : s->oneShots_) {
            double step = pitch * v.clip->frequency() / sampleRate;
            v.renderPos =
                MixVoice(*v.clip, v.renderPos, step, false, gain * v.volumeScale, out, frames, channels);
        }
    }
    Limit(out, frames, channels, sampleRate);
}

// A peak limiter with an instant attack: a frame that would go past the ceiling lowers the gain just enough
// at once (no sample ever goes past it), and the gain recovers over kLimiterRelease, so many overlapping
// sounds duck smoothly instead of clipping.
void AudioMixer::Limit(float* out, int frames, int channels, int sampleRate) {
    // At full gain with nothing over the ceiling the loop below changes nothing: most mixes are that.
    if (limiterGain_ == 1.0f) {
        const size_t n = static_cast<size_t>(frames) * static_cast<size_t>(channels);
        float peak = 0;
        for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(out[i]));
        if (peak <= kCeiling) return;
    }
    const float recover = 1.0f - std::exp(-1.0f / (kLimiterRelease * static_cast<float>(sampleRate)));
    for (int f = 0; f < frames; ++f) {
        float* frame = out + static_cast<size_t>(f) * static_cast<size_t>(channels);
        float peak = 0;
        for (int c = 0; c < channels; ++c) peak = std::max(peak, std::abs(frame[c]));
        limiterGain_ += (1.0f - limiterGain_) * recover;
        if (peak * limiterGain_ > kCeiling) limiterGain_ = kCeiling / peak;
        for (int c = 0; c < channels; ++c)
            frame[c] = std::clamp(frame[c] * limiterGain_, -kCeiling, kCeiling);
    }
}

float AudioListener::volume() {
    return AudioMixer::Get().volume_;
}
void AudioListener::SetVolume(float volume) {
    AudioMixer::Get().volume_ = std::clamp(volume, 0.0f, 1.0f);
}
bool AudioListener::pause() {
    return AudioMixer::Get().paused_;
}
void AudioListener::SetPause(bool paused) {
    AudioMixer::Get().paused_ = paused;
}

}  // namespace engine
