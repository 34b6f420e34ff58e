/*
 * Carries out what the built-in tracks do to their objects as a timeline plays. Apply finds the
 * bound object, samples the track's clips or curves at the frame's time and writes the result;
 * signal tracks instead hand over the markers that lie in a time span. Some state lives between
 * calls: the active flag from before playback, the text from before the first write, and the index
 * and borrowed source of the current sound. OnPlay therefore has to come before the first Apply of
 * a playback, and OnStop ends it. ReadMember fills the configuration, and Clone copies that but
 * none of the playback state.
 */
#include "engine/timeline/TimelineTracks.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentBinder.h"
#include "engine/core/DataValue.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/timeline/CurveData.h"
#include "engine/timeline/TimelineTargets.h"

namespace engine {

namespace {

// A channel without keys gives back the current value, which is how "not animated" works for one
// axis or one colour component.
float Apply1(const AnimationCurve& c, float time, float current) {
    return c.length() ? c.Evaluate(time) : current;
}

// An empty channel counts as 0, so it never lengthens the curve it belongs to.
float CurveEnd(const AnimationCurve& c) {
    return c.length() ? c.Duration() : 0.0f;
}

// [start, end] or {"start": s, "end": e}.
bool ReadClip(TimelineClip& out, const DataValue& v, DataContext& ctx) {
    // An array of any other size falls through to the error below. In the object form, a member
    // left out keeps TimelineClip's default.
    if (v.IsArray() && v.items.size() == 2) {
        FieldCodec<double>::Read(out.start, v.items[0], ctx);
        FieldCodec<double>::Read(out.end, v.items[1], ctx);
    } else if (v.IsObject()) {
        for (const auto& [key, member] : v.members) {
            if (key == "start")
                FieldCodec<double>::Read(out.start, member, ctx);
            else if (key == "end")
                FieldCodec<double>::Read(out.end, member, ctx);
            else
                ctx.Error(member, "unknown clip member '" + key + "'");
        }
    } else {
        ctx.Error(v, "expected a clip [start, end] or {\"start\", \"end\"}");
        return false;
    }
    // A clip of zero length passes. False tells the caller to drop the clip.
    if (out.end < out.start) {
        ctx.Error(v, "a clip cannot end before it starts");
        return false;
    }
    return true;
}

// Returns true even when the value is not an array: the result is passed on by ReadMember and
// means "this member name is known". False would make Timeline::Read report an unknown member on
// top of the real error.
template <typename F>
bool ReadArray(const DataValue& v, DataContext& ctx, const char* what, F each) {
    if (!v.IsArray()) {
        ctx.Error(v, std::string("expected an array of ") + what);
        return true;
    }
    for (const DataValue& item : v.items) each(item);
    return true;
}

// The same rule as TimelineTrack::Resolve, for callers that have a fallback object but no frame:
// unbound gives the fallback, a binding to a lost object gives null.
GameObject* BoundOr(const Ref<GameObject>& target, GameObject* fallback) {
    if (target) return target.get();
    return target == Ref<GameObject>() ? fallback : nullptr;
}

// Starts from a default-constructed T and not from a copy, so playback state begins fresh. The
// Clone methods cast the result back to T, which holds because it was made as one here, and add
// their own configuration; a new configuration field has to be added there too.
template <typename T>
std::unique_ptr<TimelineTrack> CloneConfig(const T& track) {
    auto copy = std::make_unique<T>();
    copy->name = track.name;
    copy->target = track.target;
    copy->muted = track.muted;
    return copy;
}

}  // namespace

// ---- curves ----

float Vector3Curve::Duration() const {
    return std::max({CurveEnd(x), CurveEnd(y), CurveEnd(z)});
}

// With only x keyed, linearly from 0 to 4 over 2 s, time 1 and a current value of (9, 5, 6) give
// (2, 5, 6).
Vector3 Vector3Curve::Evaluate(float time, Vector3 current) const {
    return {Apply1(x, time, current.x), Apply1(y, time, current.y), Apply1(z, time, current.z)};
}

float ColorCurve::Duration() const {
    return std::max({CurveEnd(r), CurveEnd(g), CurveEnd(b), CurveEnd(a)});
}

Color ColorCurve::Evaluate(float time, Color current) const {
    return {Apply1(r, time, current.r), Apply1(g, time, current.g), Apply1(b, time, current.b),
            Apply1(a, time, current.a)};
}

// ---- activation ----

bool ActivationTrack::IsActiveAt(double time, double duration) const {
    for (const TimelineClip& c : clips)
        if (c.Covers(time, duration)) return true;
    return false;
}

double ActivationTrack::End() const {
    double end = 0;
    for (const TimelineClip& c : clips) end = std::max(end, c.end);
    return end;
}

void ActivationTrack::Apply(const TimelineFrame& frame) {
    GameObject* obj = Resolve(frame);
    if (!obj) return;
    bool active = IsActiveAt(frame.time, frame.duration);
    // Written only on a difference, so an object already in the right state gets no SetActive call
    // on each frame.
    if (obj->activeSelf() != active) obj->SetActive(active);
}

// Has to run before this playback's first Apply; otherwise the recorded state would be one that
// the track itself had set, and Revert would restore that.
void ActivationTrack::OnPlay(const TimelineFrame& frame) {
    if (GameObject* obj = Resolve(frame)) {
        recorded_ = true;
        activeBefore_ = obj->activeSelf();
    }
}

void ActivationTrack::OnStop(const TimelineFrame& frame) {
    GameObject* obj = Resolve(frame);
    if (!obj) return;
    switch (postPlayback) {
        case PostPlayback::LeaveAsIs:
            break;
        case PostPlayback::Active:
            obj->SetActive(true);
            break;
        case PostPlayback::Inactive:
            obj->SetActive(false);
            break;
        case PostPlayback::Revert:
            // Without a recorded OnPlay there is nothing to go back to, so the object stays as it
            // is.
            if (recorded_) obj->SetActive(activeBefore_);
            break;
    }
}

bool ActivationTrack::ReadMember(const std::string& key, const DataValue& v, DataContext& ctx) {
    if (key == "clips") {
        // Clips are appended in file order, and one that ReadClip rejects is left out while the
        // others are kept.
        return ReadArray(v, ctx, "clips", [&](const DataValue& item) {
            TimelineClip c;
            if (ReadClip(c, item, ctx)) clips.push_back(c);
        });
    }
    if (key == "postPlayback") {
        static const std::pair<const char*, PostPlayback> names[] = {{"leave", PostPlayback::LeaveAsIs},
                                                                     {"active", PostPlayback::Active},
                                                                     {"inactive", PostPlayback::Inactive},
                                                                     {"revert", PostPlayback::Revert}};
        // The comma expression stores the mode and then returns true. Any other value, string or
        // not, reaches the error and leaves the mode unchanged.
        for (const auto& [name, value] : names)
            if (v.IsString() && v.text == name) return postPlayback = value, true;
        ctx.Error(v, "expected \"leave\", \"active\", \"inactive\" or \"revert\"");
        return true;
    }
    return false;
}

std::unique_ptr<TimelineTrack> ActivationTrack::Clone() const {
    auto copy = CloneConfig(*this);
    auto* t = static_cast<ActivationTrack*>(copy.get());
    t->clips = clips;
    t->postPlayback = postPlayback;
    return copy;
}

// ---- transform ----

double TransformTrack::End() const {
    return std::max({position.Duration(), rotation.Duration(), scale.Duration()});
}

void TransformTrack::Apply(const TimelineFrame& frame) {
    GameObject* obj = Resolve(frame);
    if (!obj) return;
    Transform* t = obj->transform();
    // Curves take float time. Near the one-hour limit for data files a float still steps by only
    // about 0.00024 s.
    const float time = static_cast<float>(frame.time);
    // A part without curves is not written at all, so other code can go on moving it. The current
    // value is read in the same space as it is written, because unkeyed axes are filled from it.
    if (!position.empty()) {
        if (worldSpace)
            t->SetPosition(position.Evaluate(time, t->position()));
        else
            t->SetLocalPosition(position.Evaluate(time, t->localPosition()));
    }
    // Angles are interpolated as plain numbers per axis and only then turned into a quaternion. A
    // linear z curve from 0 to 360 thus makes a full turn, with 180 at its middle, where blending
    // the two end rotations would not move at all.
    if (!rotation.empty()) {
        if (worldSpace)
            t->SetRotation(Quaternion::Euler(rotation.Evaluate(time, t->eulerAngles())));
        else
            t->SetLocalRotation(Quaternion::Euler(rotation.Evaluate(time, t->localEulerAngles())));
    }
    // Scale is local whatever the track's space is.
    if (!scale.empty()) t->SetLocalScale(scale.Evaluate(time, t->localScale()));
}

bool TransformTrack::ReadMember(const std::string& key, const DataValue& v, DataContext& ctx) {
    if (key == "position")
        ReadVector3Curve(position, v, ctx);
    else if (key == "rotation")
        ReadVector3Curve(rotation, v, ctx);
    else if (key == "scale")
        ReadVector3Curve(scale, v, ctx);
    else if (key == "space") {
        // A wrong value is reported but still returns true below, since the member name itself is
        // known.
        if (v.IsString() && (v.text == "local" || v.text == "world"))
            worldSpace = v.text == "world";
        else
            ctx.Error(v, "expected \"local\" or \"world\"");
    } else
        return false;
    return true;
}

std::unique_ptr<TimelineTrack> TransformTrack::Clone() const {
    auto copy = CloneConfig(*this);
    auto* t = static_cast<TransformTrack*>(copy.get());
    t->position = position;
    t->rotation = rotation;
    t->scale = scale;
    t->worldSpace = worldSpace;
    return copy;
}

// ---- colour ----

void ColorTrack::Apply(const TimelineFrame& frame) {
    GameObject* obj = Resolve(frame);
    if (!obj || color.empty()) return;
    const TimelineTargets::ColorAccess* access = nullptr;
    Component* c = TimelineTargets::FindColor(*obj, component, &access);
    if (!c) {
        // Apply can run on each frame, so the flag limits this to one warning per track. A clone
        // starts with its own flag.
        if (!warned_) Log::Warning("Timeline color track: '" + obj->name() + "' has nothing to colour");
        warned_ = true;
        return;
    }
    // The present colour is read first because channels without keys keep it: an alpha-only track
    // fades the object in whatever colour it has now.
    access->set(*c, color.Evaluate(static_cast<float>(frame.time), access->get(*c)));
}

// "alpha" fills the fourth channel of the same curve that "color" fills, so one Apply serves both
// track kinds.
bool ColorTrack::ReadMember(const std::string& key, const DataValue& v, DataContext& ctx) {
    if (key == "color")
        ReadColorCurve(color, v, ctx);
    else if (key == "alpha")
        ReadCurve(color.a, v, ctx);
    else if (key == "component")
        FieldCodec<std::string>::Read(component, v, ctx);
    else
        return false;
    return true;
}

std::unique_ptr<TimelineTrack> ColorTrack::Clone() const {
    auto copy = CloneConfig(*this);
    auto* t = static_cast<ColorTrack*>(copy.get());
    t->color = color;
    t->component = component;
    return copy;
}

// ---- text ----

const TextClip* TextTrack::ClipAt(double time, double duration) const {
    // The loop runs to the end without a break, so where clips overlap the last one in the list
    // wins.
    const TextClip* showing = nullptr;
    for (size_t i = 0; i < clips.size(); ++i) {
        const TextClip& c = clips[i];
        TimelineClip span{c.start, c.end};
        // A negative end means open: the clip lasts until the next one starts, and the last clip
        // runs past the end of the timeline so that it still shows there. Open clips starting at 0
        // and 2 in a timeline of 5 s become 0 to 2 and 2 to 6.
        if (c.end < 0) span.end = i + 1 < clips.size() ? clips[i + 1].start : std::max(duration, c.start) + 1;
        if (span.Covers(time, duration)) showing = &c;
    }
    return showing;
}

// An open clip counts with its start alone. Its real end depends on the duration, which may itself
// be derived from this value. Open clips at 0 and 2 give 2.
double TextTrack::End() const {
    double end = 0;
    for (const TextClip& c : clips) end = std::max(end, c.end >= 0 ? c.end : c.start);
    return end;
}

void TextTrack::Apply(const TimelineFrame& frame) {
    GameObject* obj = Resolve(frame);
    if (!obj) return;
    const TimelineTargets::TextAccess* access = nullptr;
    Component* c = TimelineTargets::FindText(*obj, component, &access);
    if (!c) {
        if (!warned_) Log::Warning("Timeline text track: '" + obj->name() + "' has no text to set");
        warned_ = true;
        return;
    }
    std::string now = access->get(*c);
    // Taken once, before the track's first write, and shown whenever no clip covers the time.
    // Capturing again later could pick up a clip's text as the original.
    if (!captured_) {
        captured_ = true;
        original_ = now;
    }
    const TextClip* clip = ClipAt(frame.time, frame.duration);
    const std::string& wanted = clip ? clip->text : original_;
    // Text that is already right is not set again, which spares the component a write on each
    // frame.
    if (wanted != now) access->set(*c, wanted);
}

bool TextTrack::ReadMember(const std::string& key, const DataValue& v, DataContext& ctx) {
    if (key == "component") {
        FieldCodec<std::string>::Read(component, v, ctx);
        return true;
    }
    if (key != "clips") return false;
    return ReadArray(v, ctx, "text clips", [&](const DataValue& item) {
        if (!item.IsObject()) {
            ctx.Error(item, "expected a text clip {\"start\", \"end\", \"text\"}");
            return;
        }
        TextClip c;
        for (const auto& [name, member] : item.members) {
            if (name == "start")
                FieldCodec<double>::Read(c.start, member, ctx);
            else if (name == "end")
                FieldCodec<double>::Read(c.end, member, ctx);
            else if (name == "text")
                FieldCodec<std::string>::Read(c.text, member, ctx);
            else
                ctx.Error(member, "unknown text clip member '" + name + "'");
        }
        // ClipAt takes the next clip's start as the end of an open clip, so the list must be
        // ordered. Equal starts are accepted, and the later clip then wins.
        if (!clips.empty() && c.start < clips.back().start)
            ctx.Error(item, "text clips must be in time order");
        clips.push_back(std::move(c));
    });
}

std::unique_ptr<TimelineTrack> TextTrack::Clone() const {
    auto copy = CloneConfig(*this);
    auto* t = static_cast<TextTrack*>(copy.get());
    t->clips = clips;
    t->component = component;
    return copy;
}

// ---- audio ----

double TimelineAudioClip::End() const {
    // A clip that starts at 0.2 with a sound of 1.5 s ends at 1.7. Without a loaded sound it ends
    // where it starts.
    return start + (clip ? clip->length() : 0.0);
}

double AudioTrack::End() const {
    double end = 0;
    for (const TimelineAudioClip& c : clips) end = std::max(end, c.End());
    return end;
}

namespace {
AudioSource* SourceOf(GameObject* obj) {
    return obj ? obj->GetComponent<AudioSource>().get() : nullptr;
}
// Per engine run: a lender installed by one run's game never serves the next run.
AudioTrack::Lender& TheLender() {
    return EngineLocal<AudioTrack::Lender>();
}
}  // namespace

// An empty lender turns borrowing off: Apply tests for one before it calls it.
void AudioTrack::SetLender(Lender lender) {
    TheLender() = std::move(lender);
}

// The object's own AudioSource goes before a borrowed one. The result is null when there is
// neither, so callers check it.
AudioSource* AudioTrack::Player(const TimelineFrame& frame) const {
    if (AudioSource* own = SourceOf(Resolve(frame))) return own;
    return lent_ ? lent_.get() : nullptr;
}

void AudioTrack::Apply(const TimelineFrame& frame) {
    // A manual evaluation leaves the sounds as they are.
    if (!frame.playing) return;
    GameObject* obj = Resolve(frame);
    AudioSource* own = SourceOf(obj);
    if (!own && !TheLender()) {
        if (obj && !warned_) Log::Warning("Timeline audio track: '" + obj->name() + "' has no AudioSource");
        warned_ = true;
        return;
    }
    // A clip sounds from its start up to, but not including, its end, and the last match in the
    // list wins. With a 3 s sound at 0 and another at 2, time 2.5 picks index 1. Clips without a
    // loaded sound are passed over, and -1 stands for silence.
    int now = -1;
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].clip && frame.time >= clips[i].start && frame.time < clips[i].End())
            now = static_cast<int>(i);
    // While the same clip stays current its source plays on by itself; starting or seeking it on
    // each frame would break up the sound.
    if (now == playing_) return;
    // Has to come before lent_ is cleared, because Player may need it to find the source that is
    // still sounding.
    if (AudioSource* previous = Player(frame); previous && playing_ >= 0) previous->Stop();
    // Set before a source is borrowed, so if the lender has none the next frame returns at the
    // comparison above and does not ask again for the same clip.
    playing_ = now;
    lent_ = {};
    if (now < 0) return;
    const TimelineAudioClip& c = clips[static_cast<size_t>(now)];
    AudioSource* source = own;
    float volume = c.volume;
    if (!source) {
        // The lender is told how long the source is needed: a 3 s sound starting at 1 and reached
        // at 1.5 asks for 2.5 s.
        lent_ = TheLender()(c.End() - frame.time);
        if (!lent_) return;
        source = lent_.get();
        volume *= source->volume;  // a borrowed player comes at the lender's level; the clip's scales it
    }
    // The old sound is stopped before the source gets its new clip. An AudioSource of the object's
    // own keeps the clip, volume and loop setting given here after the sound ends.
    source->Stop();
    source->clip = c.clip;
    source->volume = volume;
    source->loop = false;
    // Playback rarely lands exactly on a start, so the sound begins as far in as the timeline
    // already is: a clip starting at 2 and reached at 2.1 starts at 0.1 s. The clip is assigned
    // first, as the position refers to it.
    source->SetTime(static_cast<float>(frame.time - c.start));
    source->Play();
}

// The index test keeps the track from pausing a source on which it has started nothing, such as
// one that game code is using.
void AudioTrack::OnPause(const TimelineFrame& frame) {
    if (AudioSource* s = Player(frame); s && playing_ >= 0) s->Pause();
}

void AudioTrack::OnResume(const TimelineFrame& frame) {
    if (AudioSource* s = Player(frame); s && playing_ >= 0) s->UnPause();
}

// The source is stopped while lent_ still refers to it. Resetting the index lets the next playback
// start the same clip again, which Apply would otherwise take as already playing.
void AudioTrack::OnStop(const TimelineFrame& frame) {
    if (AudioSource* s = Player(frame); s && playing_ >= 0) s->Stop();
    playing_ = -1;
    lent_ = {};
}

bool AudioTrack::ReadMember(const std::string& key, const DataValue& v, DataContext& ctx) {
    if (key != "clips") return false;
    // Sized before reading: the clips' assets are read in place.
    if (!v.IsArray()) {
        ctx.Error(v, "expected an array of audio clips");
        return true;
    }
    // A sound that cannot be loaded is skipped (its loader has said why); the level plays on without it.
    auto readClip = [&ctx](std::shared_ptr<AudioClip>& out, const DataValue& member) {
        // An explicit null gives a silent entry: it has a start time, but Apply skips it.
        if (member.IsNull()) return out.reset();
        if (!member.IsString()) return ctx.Error(member, "expected an audio resource path");
        out = Resources::Load<AudioClip>(member.text);
    };
    // Entries match the data by index, so in a new track an item rejected below remains as an
    // entry without a sound, not as a gap that shifts the others.
    clips.resize(v.items.size());
    for (size_t i = 0; i < v.items.size(); ++i) {
        const DataValue& item = v.items[i];
        if (item.IsArray()) {  // [start, "clip"] or [start, "clip", volume]
            if (item.items.size() < 2 || item.items.size() > 3) {
                ctx.Error(item, "expected [start, \"clip\"] or [start, \"clip\", volume]");
                continue;
            }
            FieldCodec<double>::Read(clips[i].start, item.items[0], ctx);
            readClip(clips[i].clip, item.items[1]);
            // Without the third element the clip keeps its default volume.
            if (item.items.size() == 3) FieldCodec<float>::Read(clips[i].volume, item.items[2], ctx);
        } else if (item.IsObject()) {
            for (const auto& [name, member] : item.members) {
                if (name == "start")
                    FieldCodec<double>::Read(clips[i].start, member, ctx);
                else if (name == "clip")
                    readClip(clips[i].clip, member);
                else if (name == "volume")
                    FieldCodec<float>::Read(clips[i].volume, member, ctx);
                else
                    ctx.Error(member, "unknown audio clip member '" + name + "'");
            }
        } else {
            ctx.Error(item, "expected an audio clip {\"start\", \"clip\", \"volume\"} or [start, \"clip\"]");
            continue;
        }
        // The offset into the sound is the time minus the start, so a start of -1 would begin the
        // sound 1 s in when the timeline is at 0.
        if (clips[i].start < 0) ctx.Error(item, "an audio clip cannot start before 0");
    }
    return true;
}

std::unique_ptr<TimelineTrack> AudioTrack::Clone() const {
    auto copy = CloneConfig(*this);
    // The copies share the loaded AudioClip objects through their shared pointers. The playing
    // index and the borrowed source are left out, so a clone never controls a sound that the
    // original started.
    static_cast<AudioTrack*>(copy.get())->clips = clips;
    return copy;
}

// ---- signals ----

double SignalTrack::End() const {
    double end = 0;
    for (const SignalMarker& m : markers) end = std::max(end, m.time);
    return end;
}

// Appends to out, so several tracks can collect into one list. A marker whose bound object is gone
// is still collected, with a null target.
void SignalTrack::CollectSignals(double from, bool fromInclusive, double to, GameObject* fallback,
                                 std::vector<TimelineSignal>& out) const {
    for (const SignalMarker& m : markers) {
        // The lower bound is normally excluded so that consecutive spans share no marker: going
        // from 0 to 1 and then from 1 to 2, a marker at 1 is taken by the first span alone. The
        // inclusive form is for a span whose starting time has not been fired yet.
        bool after = fromInclusive ? m.time >= from : m.time > from;
        if (after && m.time <= to) out.push_back({m.time, m.message, m.component, BoundOr(target, fallback)});
    }
}

bool SignalTrack::ReadMember(const std::string& key, const DataValue& v, DataContext& ctx) {
    if (key != "markers") return false;
    return ReadArray(v, ctx, "markers", [&](const DataValue& item) {
        SignalMarker m;
        // The short form has no place for a component, so such a marker keeps SignalMarker's
        // default for it.
        if (item.IsArray() && item.items.size() == 2) {
            FieldCodec<double>::Read(m.time, item.items[0], ctx);
            FieldCodec<std::string>::Read(m.message, item.items[1], ctx);
        } else if (item.IsObject()) {
            for (const auto& [name, member] : item.members) {
                if (name == "time")
                    FieldCodec<double>::Read(m.time, member, ctx);
                else if (name == "message")
                    FieldCodec<std::string>::Read(m.message, member, ctx);
                else if (name == "component")
                    FieldCodec<std::string>::Read(m.component, member, ctx);
                else
                    ctx.Error(member, "unknown marker member '" + name + "'");
            }
        } else {
            ctx.Error(item,
                      "expected a marker [time, \"Message\"] or {\"time\", \"message\", \"component\"}");
            return;
        }
        if (m.message.empty()) ctx.Error(item, "a marker needs a message");
        markers.push_back(std::move(m));
    });
}

std::unique_ptr<TimelineTrack> SignalTrack::Clone() const {
    auto copy = CloneConfig(*this);
    static_cast<SignalTrack*>(copy.get())->markers = markers;
    return copy;
}

}  // namespace engine
