#pragma once
// The built-in track kinds of a Timeline. Each applies to its bound object (or, unbound, to the player's
// own object):
//   activation  the object is active while a clip covers the time, inactive outside;
//   transform   local (or world) position, Euler rotation and scale from keyframed curves, per channel;
//   color       a colour (or only its alpha) through the colour targets registry (TimelineTargets.h);
//   text        a text through the text targets registry, per clip;
//   audio       clips played on the object's AudioSource while playback runs over them;
//   signal      markers that call a named message when playback passes them.
// Channels without keys leave their value alone, so one track may animate only x, or only alpha.
//
//   auto& fade = timeline.Add<ColorTrack>(sprite);
//   fade.color.a = AnimationCurve::Linear(0, 1, 0.5f, 0);       // fade out over 0.5 s
//   auto& say = timeline.Add<TextTrack>(label);
//   say.clips.push_back({0, 1, "Ready?"});
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/timeline/Timeline.h"

namespace engine {

class AudioClip;
class AudioSource;

// A stretch of time: [start, end). At the timeline's end a clip reaching it still counts, so a held final
// frame keeps what the last instant showed.
struct TimelineClip {
    double start = 0;
    double end = 0;
    bool Covers(double time, double duration) const {
        return time >= start && (time < end || (time >= duration && end >= duration));
    }
};

// Three curves over one vector; an empty curve leaves its component alone.
struct Vector3Curve {
    AnimationCurve x, y, z;
    bool empty() const { return !x.length() && !y.length() && !z.length(); }
    float Duration() const;
    Vector3 Evaluate(float time, Vector3 current) const;
};

struct ColorCurve {
    AnimationCurve r, g, b, a;
    bool empty() const { return !r.length() && !g.length() && !b.length() && !a.length(); }
    float Duration() const;
    Color Evaluate(float time, Color current) const;
};

class ActivationTrack : public TimelineTrack {
public:
    // What the object becomes when the player stops.
    enum class PostPlayback { LeaveAsIs, Active, Inactive, Revert };
    std::vector<TimelineClip> clips;
    PostPlayback postPlayback = PostPlayback::LeaveAsIs;

    bool IsActiveAt(double time, double duration) const;

    const char* kind() const override { return "activation"; }
    double End() const override;
    void Apply(const TimelineFrame& frame) override;
    void OnPlay(const TimelineFrame& frame) override;
    void OnStop(const TimelineFrame& frame) override;
    bool ReadMember(const std::string& key, const DataValue& value, DataContext& ctx) override;
    std::unique_ptr<TimelineTrack> Clone() const override;

private:
    bool recorded_ = false;
    bool activeBefore_ = false;
};

class TransformTrack : public TimelineTrack {
public:
    Vector3Curve position;
    Vector3Curve rotation;  // Euler degrees (z, then x, then y)
    Vector3Curve scale;
    bool worldSpace = false;  // position and rotation in world space instead of the parent's

    const char* kind() const override { return "transform"; }
    double End() const override;
    void Apply(const TimelineFrame& frame) override;
    bool ReadMember(const std::string& key, const DataValue& value, DataContext& ctx) override;
    std::unique_ptr<TimelineTrack> Clone() const override;
};

class ColorTrack : public TimelineTrack {
public:
    ColorCurve color;
    std::string component;  // the registered type to colour; empty: the first colourable component

    const char* kind() const override { return "color"; }
    double End() const override { return color.Duration(); }
    void Apply(const TimelineFrame& frame) override;
    bool ReadMember(const std::string& key, const DataValue& value, DataContext& ctx) override;
    std::unique_ptr<TimelineTrack> Clone() const override;

private:
    bool warned_ = false;
};

struct TextClip {
    double start = 0;
    double end = -1;  // negative: until the next clip starts, or to the end
    std::string text;
    TextClip() = default;
    TextClip(double s, double e, std::string t) : start(s), end(e), text(std::move(t)) {}
};

class TextTrack : public TimelineTrack {
public:
    std::vector<TextClip> clips;
    std::string component;

    // The clip showing at time; none before the first clip and in gaps between clips.
    const TextClip* ClipAt(double time, double duration) const;

    const char* kind() const override { return "text"; }
    double End() const override;
    void Apply(const TimelineFrame& frame) override;
    bool ReadMember(const std::string& key, const DataValue& value, DataContext& ctx) override;
    std::unique_ptr<TimelineTrack> Clone() const override;

private:
    bool warned_ = false;
    bool captured_ = false;
    std::string original_;  // shown outside every clip: the text the object had before this track wrote
};

struct TimelineAudioClip {
    double start = 0;
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    TimelineAudioClip() = default;
    TimelineAudioClip(double s, std::shared_ptr<AudioClip> c, float v = 1)
        : start(s), clip(std::move(c)), volume(v) {}
    double End() const;
};

// Plays its clips on the bound object's AudioSource. A target without one (or no target on a player
// without one) borrows a player from the lender the game installs (its sound pool), so a cue needs no
// object of its own: {"type": "audio", "clips": [[0.4, "audio/splash"], [1.2, "audio/horn", 0.8]]}.
class AudioTrack : public TimelineTrack {
public:
    // Lends an idle player for `seconds` of game time (the lender takes it back then); none: no player.
    // The player's volume is the level the clip's volume scales. One lender per engine run.
    using Lender = std::function<Ref<AudioSource>(double seconds)>;
    static void SetLender(Lender lender);

    std::vector<TimelineAudioClip> clips;

    const char* kind() const override { return "audio"; }
    double End() const override;
    void Apply(const TimelineFrame& frame) override;
    void OnPause(const TimelineFrame& frame) override;
    void OnResume(const TimelineFrame& frame) override;
    void OnStop(const TimelineFrame& frame) override;
    void OnTimeJump() override { playing_ = -1; }
    bool ReadMember(const std::string& key, const DataValue& value, DataContext& ctx) override;
    std::unique_ptr<TimelineTrack> Clone() const override;

private:
    AudioSource* Player(const TimelineFrame& frame) const;

    int playing_ = -1;  // the clip this track started and has not stopped
    bool warned_ = false;
    Ref<AudioSource> lent_;  // the borrowed player of the clip playing, when the target has none
};

struct SignalMarker {
    double time = 0;
    std::string message;
    std::string component;  // registered type name; empty: SendMessage to the whole object
    SignalMarker() = default;
    SignalMarker(double t, std::string m, std::string c = {})
        : time(t), message(std::move(m)), component(std::move(c)) {}
};

class SignalTrack : public TimelineTrack {
public:
    std::vector<SignalMarker> markers;

    const char* kind() const override { return "signal"; }
    double End() const override;
    void CollectSignals(double from, bool fromInclusive, double to, GameObject* fallback,
                        std::vector<TimelineSignal>& out) const override;
    bool ReadMember(const std::string& key, const DataValue& value, DataContext& ctx) override;
    std::unique_ptr<TimelineTrack> Clone() const override;
};

}  // namespace engine
