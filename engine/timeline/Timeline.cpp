/*
 * Builds a timeline from scene data, copies it, and works out how long it lasts. Reading looks up
 * a factory by the track's type name in one process-wide table, stores the new track in the
 * timeline, then feeds it its members; the ones common to all kinds are handled here and the rest
 * go to the track's own ReadMember. Copying clones the tracks, since the timeline owns them
 * through unique pointers, and the instantiating copy then remaps their bindings. A kind from
 * another module must be registered before data that names it is read.
 */
#include "engine/timeline/Timeline.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/ComponentBinder.h"
#include "engine/core/DataValue.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/timeline/TimelineTracks.h"

namespace engine {

namespace {

// The table is a function-local static filled on first use, so a registration that runs during
// static initialisation already finds the built-in kinds. std::less<> lets find take a string_view
// without building a string.
std::map<std::string, Timeline::TrackFactory, std::less<>>& Kinds() {
    static std::map<std::string, Timeline::TrackFactory, std::less<>> kinds = [] {
        std::map<std::string, Timeline::TrackFactory, std::less<>> k;
        k["activation"] = [] { return std::make_unique<ActivationTrack>(); };
        k["transform"] = [] { return std::make_unique<TransformTrack>(); };
        k["color"] = [] { return std::make_unique<ColorTrack>(); };
        // Same class as "color": ColorTrack reads either member, and an alpha-only curve leaves
        // red, green and blue as they are.
        k["alpha"] = [] { return std::make_unique<ColorTrack>(); };
        k["text"] = [] { return std::make_unique<TextTrack>(); };
        k["audio"] = [] { return std::make_unique<AudioTrack>(); };
        k["signal"] = [] { return std::make_unique<SignalTrack>(); };
        return k;
    }();
    return kinds;
}

}  // namespace

GameObject* TimelineTrack::Resolve(const TimelineFrame& frame) const {
    // A reference to a destroyed object tests false here but still differs from an empty Ref,
    // which is how the next test tells "gone" from "never bound".
    if (target) return target.get();
    // An unbound track works on the player's own object; a binding to an object that is gone stays gone.
    if (target == Ref<GameObject>() && frame.player) return frame.player->gameObject();
    return nullptr;
}

Timeline::Timeline(const Timeline& other) : duration(other.duration) {
    tracks.reserve(other.tracks.size());
    for (const auto& t : other.tracks) tracks.push_back(t->Clone());
}

Timeline& Timeline::operator=(const Timeline& other) {
    if (this != &other) {
        // The copy is finished before this timeline is touched, so an exception from a Clone
        // leaves the old tracks in place. The move then frees them.
        Timeline copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// With no positive duration set, tracks ending at 1.5 and 4 give 4, and a timeline without tracks
// gives 0.
double Timeline::Duration() const {
    if (duration > 0) return duration;
    double end = 0;
    for (const auto& t : tracks) end = std::max(end, t->End());
    return end;
}

// Registering a name again replaces its factory, built-in kinds included.
void Timeline::RegisterTrackKind(std::string kind, TrackFactory make) {
    Kinds()[std::move(kind)] = std::move(make);
}

std::unique_ptr<TimelineTrack> Timeline::MakeTrack(std::string_view kind) {
    auto it = Kinds().find(kind);
    return it == Kinds().end() ? nullptr : it->second();
}

void Timeline::Read(Timeline& out, const DataValue& v, DataContext& ctx) {
    if (v.IsString()) {
        // A timeline file: the same object, kept beside the scene; its references name the scene's ids.
        ctx.ReadLinked(v, v.text, ".timeline", [&](const DataValue& doc) {
            // Only an object is accepted from the file, so a timeline file cannot just name
            // another one by path.
            if (doc.IsObject())
                Read(out, doc, ctx);
            else
                ctx.Error(doc,
                          "a timeline file holds one timeline {\"duration\": seconds, \"tracks\": [...]}");
        });
        return;
    }
    if (!v.IsObject()) {
        ctx.Error(v,
                  "expected a timeline {\"duration\": seconds, \"tracks\": [...]} or a timeline file's path");
        return;
    }
    // Tracks are replaced, not added to. The duration is left alone, so data without a "duration"
    // member keeps the value out came with.
    out.tracks.clear();
    for (const auto& [key, member] : v.members) {
        if (key == "duration") {
            FieldCodec<double>::Read(out.duration, member, ctx);
            if (out.duration < 0) ctx.Error(member, "a duration cannot be negative");
            // 1e400 reads as infinity: a level that never ends is stuck, not long.
            if (!std::isfinite(out.duration) || out.duration > kMaxSeconds)
                ctx.Error(member, "a duration is at most " + std::to_string(int(kMaxSeconds)) + " seconds");
        } else if (key == "tracks") {
            if (!member.IsArray()) {
                ctx.Error(member, "expected an array of tracks");
                continue;
            }
            for (const DataValue& t : member.items) {
                const DataValue* type = t.IsObject() ? t.Get("type") : nullptr;
                if (!type || !type->IsString()) {
                    ctx.Error(t, "a track needs a \"type\"");
                    continue;
                }
                auto track = MakeTrack(type->text);
                if (!track) {
                    std::string known;
                    // The map is ordered, so the names are listed alphabetically: activation,
                    // alpha, audio, and so on.
                    for (const auto& [name, make] : Kinds()) known += (known.empty() ? "" : ", ") + name;
                    ctx.Error(*type, "unknown track type '" + type->text + "' (known: " + known + ")");
                    continue;
                }
                // The track must stand where it will live before its binding is read: references are
                // assigned once the whole file is built.
                TimelineTrack* made = track.get();
                // Moving the unique_ptr does not move the track itself, so made stays valid when
                // the vector grows.
                out.tracks.push_back(std::move(track));
                for (const auto& [name, value] : t.members) {
                    if (name == "type") continue;
                    if (name == "name")
                        FieldCodec<std::string>::Read(made->name, value, ctx);
                    else if (name == "target")
                        FieldCodec<Ref<GameObject>>::Read(made->target, value, ctx);
                    else if (name == "muted")
                        FieldCodec<bool>::Read(made->muted, value, ctx);
                    else if (!made->ReadMember(name, value, ctx))
                        ctx.Error(value, "unknown member '" + name + "' of a " + type->text + " track");
                }
                // A clip, key or marker far out (or at infinity) makes the timeline last as long.
                if (!(made->End() <= kMaxSeconds))
                    ctx.Error(t,
                              "a track may reach at most " + std::to_string(int(kMaxSeconds)) + " seconds");
            }
        } else {
            ctx.Error(member, "unknown timeline member '" + key + "'");
        }
    }
}

void Timeline::Copy(Timeline& dst, const Timeline& src, CopyContext& ctx) {
    dst = src;
    // The assignment cloned the bindings unchanged, so each one is remapped in place, as both
    // source and destination.
    for (auto& t : dst.tracks) FieldCodec<Ref<GameObject>>::Copy(t->target, t->target, ctx);
}

}  // namespace engine
