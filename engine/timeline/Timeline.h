#pragma once
// A timeline: a duration and tracks bound to objects of its scene. A TimelinePlayer owns one and plays it;
// each track applies its state at the player's time, signal tracks fire markers as playback passes them.
//
//   Timeline t;
//   t.duration = 2;
//   auto& move = t.Add<TransformTrack>(hero);
//   move.position.x = AnimationCurve::Linear(0, 0, 2, 4);    // x from 0 to 4 over 2 s
//   t.Add<ActivationTrack>(door).clips.push_back({0.5, 2});
//   t.Add<SignalTrack>(judge).markers.push_back({2, "OnWin"});
//   player->timeline = std::move(t);
//
// In a scene file the timeline is a field of its TimelinePlayer (see TimelinePlayer.h for the format);
// tracks name their objects with {"ref": id}. Copying a timeline copies its configuration only (no
// playback state); Instantiate remaps bindings into the copied tree.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class DataContext;
class CopyContext;
struct DataValue;
class TimelinePlayer;

// What a track is told when it applies.
struct TimelineFrame {
    TimelinePlayer* player = nullptr;
    double time = 0;
    double duration = 0;
    bool playing = false;  // false for a manual Evaluate(): no sound starts, no marker fires
};

// A signal marker reached by playback.
struct TimelineSignal {
    double time = 0;
    std::string message;
    std::string component;  // registered type name; empty: every component of the object (SendMessage)
    GameObject* target = nullptr;
};

class TimelineTrack {
public:
    std::string name;
    Ref<GameObject> target;  // none: the player's own object
    bool muted = false;

    virtual ~TimelineTrack() = default;
    // The kind name used in data files ("transform", ...).
    virtual const char* kind() const = 0;
    // The last time at which the track has content (the timeline's duration defaults to the largest).
    virtual double End() const = 0;
    // Puts the bound object into the state the track has at frame.time.
    virtual void Apply(const TimelineFrame& /*frame*/) {}
    // Markers whose time lies in (from, to] (or [from, to] when fromInclusive), in time order.
    virtual void CollectSignals(double /*from*/, bool /*fromInclusive*/, double /*to*/,
                                GameObject* /*fallback*/, std::vector<TimelineSignal>& /*out*/) const {}
    // Playback changes (sound tracks follow them; activation tracks apply their post-playback state).
    virtual void OnPlay(const TimelineFrame& /*frame*/) {}
    virtual void OnPause(const TimelineFrame& /*frame*/) {}
    virtual void OnResume(const TimelineFrame& /*frame*/) {}
    virtual void OnStop(const TimelineFrame& /*frame*/) {}
    // The player's time was set by hand: running sounds are restarted where the new time says.
    virtual void OnTimeJump() {}

    // Reads the members of the track's data object other than "type", "name", "target" and "muted"; reports
    // an unknown member through ctx. Returns false on a member it does not know.
    virtual bool ReadMember(const std::string& key, const DataValue& value, DataContext& ctx) = 0;
    // A copy of the configuration (binding included as it is; no playback state).
    virtual std::unique_ptr<TimelineTrack> Clone() const = 0;

    // The bound object, or the fallback (the player's object) when the track names none.
    GameObject* Resolve(const TimelineFrame& frame) const;
};

class Timeline {
public:
    // Durations and track times beyond an hour (or not finite) are data errors: no level lasts that long.
    static constexpr double kMaxSeconds = 3600;

    // 0: the end of the last clip, key or marker.
    double duration = 0;
    std::vector<std::unique_ptr<TimelineTrack>> tracks;

    Timeline() = default;
    Timeline(const Timeline& other);
    Timeline& operator=(const Timeline& other);
    Timeline(Timeline&&) noexcept = default;
    Timeline& operator=(Timeline&&) noexcept = default;

    template <typename T>
    T& Add(Ref<GameObject> boundTo = {}) {
        auto track = std::make_unique<T>();
        track->target = std::move(boundTo);
        T& ref = *track;
        tracks.push_back(std::move(track));
        return ref;
    }

    double Duration() const;
    bool empty() const { return tracks.empty(); }

    // Track kinds known to data files, by name. The built-in kinds are registered on first use; other
    // modules may add their own.
    using TrackFactory = std::function<std::unique_ptr<TimelineTrack>()>;
    static void RegisterTrackKind(std::string kind, TrackFactory make);
    static std::unique_ptr<TimelineTrack> MakeTrack(std::string_view kind);

    // Data files: reads {"duration": 2, "tracks": [...]} (errors through ctx); copies with remapping.
    static void Read(Timeline& out, const DataValue& value, DataContext& ctx);
    static void Copy(Timeline& dst, const Timeline& src, CopyContext& ctx);
};

}  // namespace engine
