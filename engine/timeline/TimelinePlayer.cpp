/*
 * Moves a timeline's clock and passes the results to its tracks and listeners. Update feeds the
 * frame's delta to Advance, which sets the time, applies the unmuted tracks, fires the markers
 * passed and calls ReachEnd at the end of a timeline that does not loop. Listeners and signal
 * receivers may call back into the player at any of these points. Play, Pause, Stop and SetTime
 * therefore bump generation_ when they take effect, and code that has called out compares it with
 * an earlier copy before going on.
 */
#include "engine/timeline/TimelinePlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentBinder.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/timeline/TimelineCodecs.h"

namespace engine {

namespace detail {

// Names must match exactly; on any other value the error is reported and `out` keeps what it held.
void ReadWrapMode(TimelineWrapMode& out, const DataValue& v, DataContext& ctx) {
    if (v.IsString()) {
        if (v.text == "hold") return void(out = TimelineWrapMode::Hold);
        if (v.text == "none") return void(out = TimelineWrapMode::None);
        if (v.text == "loop") return void(out = TimelineWrapMode::Loop);
    }
    ctx.Error(v, "expected a wrap mode \"hold\", \"none\" or \"loop\"");
}

void ReadUpdateMode(TimelineUpdateMode& out, const DataValue& v, DataContext& ctx) {
    if (v.IsString()) {
        if (v.text == "gameTime") return void(out = TimelineUpdateMode::GameTime);
        if (v.text == "unscaledGameTime") return void(out = TimelineUpdateMode::UnscaledGameTime);
        if (v.text == "manual") return void(out = TimelineUpdateMode::Manual);
    }
    ctx.Error(v, "expected an update mode \"gameTime\", \"unscaledGameTime\" or \"manual\"");
}

}  // namespace detail

// The frame is a snapshot: later changes to time_ do not reach it. The cast is needed because
// tracks get a mutable player while this method is const.
TimelineFrame TimelinePlayer::Frame(bool playing) const {
    return {const_cast<TimelinePlayer*>(this), time_, duration(), playing};
}

void TimelinePlayer::Apply(bool playing) {
    TimelineFrame frame = Frame(playing);
    for (auto& track : timeline.tracks)
        if (!track->muted) track->Apply(frame);
}

// All markers are gathered before the first is delivered, so a receiver that edits the tracks does
// not disturb the loop.
bool TimelinePlayer::Fire(double from, bool inclusive, double to) {
    std::vector<TimelineSignal> signals;
    for (const auto& track : timeline.tracks)
        if (!track->muted) track->CollectSignals(from, inclusive, to, gameObject(), signals);
    if (signals.empty()) return true;
    // Tracks add their markers one after another, so times must be merged. Being stable, the sort
    // keeps track order for markers at the same time.
    std::stable_sort(signals.begin(), signals.end(),
                     [](const TimelineSignal& a, const TimelineSignal& b) { return a.time < b.time; });
    const unsigned generation = generation_;
    for (const TimelineSignal& s : signals) {
        signalFired.Invoke(s);
        // A listener that stopped or moved playback also prevents this marker's message from being
        // sent.
        if (generation != generation_) return false;
        // The receiver may have been destroyed by an earlier signal of this frame; it still answers.
        GameObject* target = s.target;
        if (!target) continue;
        if (!s.component.empty()) {
            Component* c = detail::ComponentByTypeName(target, s.component);
            const auto* message = c ? ComponentTypes::FindMessage(*c, s.message) : nullptr;
            if (message)
                (*message)(*c);
            else
                Log::Warning("Timeline signal '" + s.message + "': '" + target->name() + "' has no " +
                             s.component + " answering it");
        } else if (target->SendMessage(s.message) == 0) {
            Log::Warning("Timeline signal '" + s.message + "' has no receiver on '" + target->name() + "'");
        }
        if (generation != generation_) return false;
    }
    return true;
}

void TimelinePlayer::Play() {
    if (state_ == TimelinePlayState::Playing) return;
    const bool fromStopped = state_ == TimelinePlayState::Stopped;
    state_ = TimelinePlayState::Playing;
    // Keeps an Update later in this same frame from advancing, so the first step comes one frame
    // after the call.
    playFrame_ = Time::frameCount();
    const unsigned generation = ++generation_;
    TimelineFrame frame = Frame(true);
    for (auto& track : timeline.tracks) {
        if (track->muted) continue;
        if (fromStopped)
            track->OnPlay(frame);
        else
            track->OnResume(frame);
    }
    Apply(true);
    // Resuming fires the markers at the current time only if SetTime was called since the last
    // advance; otherwise they have had their turn. The flag is cleared before `played` is raised
    // so that a listener calling SetTime can set it again.
    const bool fireHere = fromStopped || fireFromInclusive_;
    fireFromInclusive_ = false;
    played.Invoke(*this);
    // The range [time_, time_] picks just the markers at this exact time.
    if (fireHere && generation == generation_) Fire(time_, true, time_);
}

void TimelinePlayer::Pause() {
    if (state_ != TimelinePlayState::Playing) return;
    state_ = TimelinePlayState::Paused;
    ++generation_;
    TimelineFrame frame = Frame(false);
    for (auto& track : timeline.tracks)
        if (!track->muted) track->OnPause(frame);
    paused.Invoke(*this);
}

void TimelinePlayer::Stop() {
    const bool wasRunning = state_ != TimelinePlayState::Stopped;
    if (wasRunning) {
        // Built before time_ is reset, so OnStop sees the time at which playback ended.
        TimelineFrame frame = Frame(false);
        for (auto& track : timeline.tracks)
            if (!track->muted) track->OnStop(frame);
    }
    // This part also runs on a stopped player, returning a time set by hand to 0 without raising
    // an event.
    state_ = TimelinePlayState::Stopped;
    time_ = 0;
    ++generation_;
    finishedRaised_ = false;
    fireFromInclusive_ = false;
    if (wasRunning) stopped.Invoke(*this);
}

void TimelinePlayer::Evaluate() {
    Apply(false);
}

void TimelinePlayer::SetTime(double seconds) {
    const double d = duration();
    // With a duration of 2, 5 becomes 2 and -1 becomes 0; NaN and both infinities become 0.
    time_ = std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, d);
    ++generation_;
    fireFromInclusive_ = true;
    // Moving back before the end lets `finished` be raised again; a jump to the end itself does
    // not.
    if (time_ < d) finishedRaised_ = false;
    // A jump made in this frame is not advanced past in the same frame, whichever Update runs first.
    if (state_ == TimelinePlayState::Playing) playFrame_ = Time::frameCount();
    for (auto& track : timeline.tracks) track->OnTimeJump();
}

void TimelinePlayer::Start() {
    // Does nothing if other code has already started or paused the player.
    if (playOnAwake && state_ == TimelinePlayState::Stopped) Play();
}

void TimelinePlayer::Update() {
    if (state_ != TimelinePlayState::Playing || updateMode == TimelineUpdateMode::Manual) return;
    if (Time::frameCount() == playFrame_) return;
    // Holding the last frame: applied once when reached, left alone since.
    if (finishedRaised_ && wrapMode == TimelineWrapMode::Hold && time_ >= duration()) return;
    Advance(updateMode == TimelineUpdateMode::UnscaledGameTime ? Time::unscaledDeltaTime()
                                                               : Time::deltaTime());
}

void TimelinePlayer::Advance(double dt) {
    const double d = duration();
    const double previous = time_;
    const bool inclusive = fireFromInclusive_;
    // Cleared before any marker fires, so a SetTime made by a receiver still marks the next
    // advance as inclusive.
    fireFromInclusive_ = false;
    const double now = previous + dt;
    if (now < d) {
        time_ = now;
        // Applied before firing, so receivers find the objects in their state at the new time.
        Apply(true);
        Fire(previous, inclusive, now);
        return;
    }
    // A zero duration takes the path below instead, as fmod by 0 would give NaN.
    if (wrapMode == TimelineWrapMode::Loop && d > 0) {
        const unsigned generation = generation_;
        if (!Fire(previous, inclusive, d)) return;
        // With d = 2, previous = 1.9 and dt = 0.25, (1.9, 2] fires, time_ becomes 0.15 and [0,
        // 0.15] fires. A step longer than a whole pass also lands inside the timeline, but the
        // full passes in between fire nothing.
        time_ = std::fmod(now - d, d);
        for (auto& track : timeline.tracks) track->OnTimeJump();
        Apply(true);
        if (generation == generation_) Fire(0, true, time_);
        return;
    }
    time_ = d;
    Apply(true);
    // If a receiver changed playback, the end is not reported, since the time may no longer be
    // there.
    if (!Fire(previous, inclusive, d)) return;
    ReachEnd();
}

void TimelinePlayer::ReachEnd() {
    const unsigned generation = generation_;
    if (!finishedRaised_) {
        // Set before the event, so that a listener's SetTime to an earlier time can clear it and
        // have that last.
        finishedRaised_ = true;
        finished.Invoke(*this);
    }
    // A listener that has stopped or moved playback keeps its choice. Otherwise Stop also resets
    // finishedRaised_, so the next run reports its end again.
    if (generation == generation_ && wrapMode == TimelineWrapMode::None) Stop();
}

// These names are what data files and messages use, so renaming one breaks existing scenes.
// "Resume" is bound to Play because Resume() only forwards to it.
void TimelinePlayer::Bind(ComponentBinder<TimelinePlayer>& b) {
    b.Field("timeline", &TimelinePlayer::timeline);
    b.Field("playOnAwake", &TimelinePlayer::playOnAwake);
    b.Field("wrapMode", &TimelinePlayer::wrapMode);
    b.Field("updateMode", &TimelinePlayer::updateMode);
    b.Message("Play", &TimelinePlayer::Play);
    b.Message("Pause", &TimelinePlayer::Pause);
    b.Message("Resume", &TimelinePlayer::Play);
    b.Message("Stop", &TimelinePlayer::Stop);
    b.Message("Evaluate", &TimelinePlayer::Evaluate);
}

}  // namespace engine
