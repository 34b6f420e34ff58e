#pragma once
// Plays the Timeline it owns on the objects of its scene: time, play, pause, stop,
// evaluate, wrap mode, and events for played, paused, stopped, finished and every signal fired.
//
//   auto player = obj->GetComponent<TimelinePlayer>();
//   player->Stop();
//   player->SetTime(0);
//   player->Play();                                       // applies time 0 at once
//   player->stopped.Add([](TimelinePlayer& p) { ... });
//   double seconds = player->duration();
//
// Frame by frame:
// - Time advances in the player's Update (frame step 5) by the frame's delta time (game time; unscaled with
//   UpdateMode::UnscaledGameTime; never with Manual), from the frame after the one Play() was called in:
//   after Play() and n frames of dt, time() is n x dt. A disabled player or one on an inactive object does
//   not advance (it pauses and resumes with its object).
// - Play() from stopped or paused applies the tracks at the current time inside the call; from stopped it
//   also fires the markers lying exactly at that time. Each later advance applies the new time and fires
//   the markers passed, (previous, now], after every track has been applied. Playing while playing does
//   nothing.
// - Reaching the end (time >= duration): the tracks are applied at the duration exactly and its markers
//   fired; then, by wrap mode: Hold keeps time at the duration and the state Playing, applying nothing more
//   (another timeline or code may take the objects over), and raises finished once; None raises finished,
//   then stops (below); Loop continues from time - duration (finished is not raised).
// - Pause() keeps time and the objects as they are. Stop() sets time to 0 and the state Stopped without
//   applying anything: every bound object stays as the last application left it (an activation track's
//   postPlayback may change that), sounds started by audio tracks stop; it raises stopped when the player
//   was playing or paused.
// - SetTime() jumps without applying (Evaluate() applies); playback continues from there and fires the
//   markers at exactly the new time on its next advance. Times are clamped to [0, duration].
// - Evaluate() applies every track at the current time in any state; it fires no marker and plays no sound.
// - playOnAwake plays when the component starts (frame step 3 of its first frame), once every object of its
//   scene is awake.
//
// In a scene file:
//   {"type": "TimelinePlayer", "fields": {"playOnAwake": false, "wrapMode": "hold", "timeline": {
//     "duration": 2,
//     "tracks": [
//       {"type": "activation", "target": {"ref": "door"}, "clips": [[0.5, 2]], "postPlayback": "revert"},
//       {"type": "transform", "target": {"ref": "hero"}, "position": [[0, 0, 0, 0], [2, 4, 1, 0]],
//        "rotation": {"z": [[0, 0], [2, 90]]}, "scale": {"keys": [[0, 1, 1, 1], [2, 2, 2, 2]],
//        "interpolation": "smooth"}},
//       {"type": "color", "target": {"ref": "hero"}, "color": [[0, "#FFFFFF"], [2, "#FF000080"]]},
//       {"type": "alpha", "target": {"ref": "title"}, "alpha": [[0, 0], [0.5, 1]]},
//       {"type": "text", "target": {"ref": "label"}, "clips": [{"start": 0, "end": 1, "text": "Go!"}]},
//       {"type": "audio", "target": {"ref": "speaker"}, "clips": [{"start": 0.2, "clip": "audio/click"}]},
//       {"type": "signal", "target": {"ref": "judge"}, "markers": [{"time": 2, "message": "OnWin",
//        "component": "WinLoseCall"}]}]}}}
// Curves: see CurveData.h. Clips [start, end] or {"start", "end"}.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/timeline/Timeline.h"

namespace engine {

template <typename T>
class ComponentBinder;

enum class TimelineWrapMode { Hold, None, Loop };
enum class TimelinePlayState { Stopped, Paused, Playing };
enum class TimelineUpdateMode { GameTime, UnscaledGameTime, Manual };

class TimelinePlayer : public Component {
public:
    Timeline timeline;
    bool playOnAwake = true;
    TimelineWrapMode wrapMode = TimelineWrapMode::Hold;
    TimelineUpdateMode updateMode = TimelineUpdateMode::GameTime;

    void Play();
    void Pause();
    void Resume() { Play(); }
    void Stop();
    void Evaluate();

    double time() const { return time_; }
    void SetTime(double seconds);
    double duration() const { return timeline.Duration(); }
    TimelinePlayState state() const { return state_; }
    bool isPlaying() const { return state_ == TimelinePlayState::Playing; }

    Event<void(TimelinePlayer&)> played;
    Event<void(TimelinePlayer&)> paused;
    Event<void(TimelinePlayer&)> stopped;
    Event<void(TimelinePlayer&)> finished;
    // Every marker reached, before its message is delivered.
    Event<void(const TimelineSignal&)> signalFired;

    void Start() override;
    void Update() override;

    static void Bind(ComponentBinder<TimelinePlayer>& b);

private:
    TimelineFrame Frame(bool playing) const;
    void Apply(bool playing);
    // Fires the markers of (from, to] ([from, to] when inclusive); false when a receiver changed the
    // playback (stop, play, a new time), which ends this advance.
    bool Fire(double from, bool inclusive, double to);
    void Advance(double dt);
    void ReachEnd();

    double time_ = 0;
    TimelinePlayState state_ = TimelinePlayState::Stopped;
    int playFrame_ = -1;
    bool fireFromInclusive_ = false;
    bool finishedRaised_ = false;
    unsigned generation_ = 0;  // bumped by every call that changes playback
};

}  // namespace engine
