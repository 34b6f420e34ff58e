#pragma once
// Field codecs for the timeline's own field types, for data files: a Timeline record and the player's
// modes as names ("hold", "none", "loop"; "gameTime", "unscaledGameTime", "manual"). Include this (after
// ComponentBinder.h) wherever such a field is bound.
#include "engine/core/ComponentBinder.h"
#include "engine/timeline/Timeline.h"
#include "engine/timeline/TimelinePlayer.h"

namespace engine {

template <>
struct FieldCodec<Timeline> {
    static void Read(Timeline& out, const DataValue& v, DataContext& ctx) { Timeline::Read(out, v, ctx); }
    static void Copy(Timeline& dst, const Timeline& src, CopyContext& ctx) { Timeline::Copy(dst, src, ctx); }
};

namespace detail {
void ReadWrapMode(TimelineWrapMode& out, const DataValue& v, DataContext& ctx);
void ReadUpdateMode(TimelineUpdateMode& out, const DataValue& v, DataContext& ctx);
}  // namespace detail

template <>
struct FieldCodec<TimelineWrapMode> {
    static void Read(TimelineWrapMode& out, const DataValue& v, DataContext& ctx) {
        detail::ReadWrapMode(out, v, ctx);
    }
    static void Copy(TimelineWrapMode& dst, const TimelineWrapMode& src, CopyContext&) { dst = src; }
};

template <>
struct FieldCodec<TimelineUpdateMode> {
    static void Read(TimelineUpdateMode& out, const DataValue& v, DataContext& ctx) {
        detail::ReadUpdateMode(out, v, ctx);
    }
    static void Copy(TimelineUpdateMode& dst, const TimelineUpdateMode& src, CopyContext&) { dst = src; }
};

}  // namespace engine
