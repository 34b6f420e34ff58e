/*
 * Turns data-file values into the channel curves of a Vector3Curve or a ColorCurve. The two public
 * readers supply channel names and destination curves, and ReadChannels picks the form. An object
 * without "keys" is read one curve per named member; anything else goes through ReadMultiKeys,
 * which splits array keys into one shared time list and one value list per channel. Curves are
 * built from those lists only after the whole key list has passed its checks, so a bad key leaves
 * the destination curves as they were.
 */
#include "engine/timeline/CurveData.h"

#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/DataValue.h"
#include "engine/timeline/TimelineTracks.h"

namespace engine {

namespace {

// Reads keys of `channels` values each: [t, c0, c1, ...]; colours also as [t, "#hex"]. Fills times and
// one value list per channel; false after an error.
bool ReadMultiKeys(const DataValue& keys, DataContext& ctx, int channels, int minChannels, bool colour,
                   std::vector<float>& times, std::vector<std::vector<float>>& values) {
    values.assign(static_cast<size_t>(channels), {});
    for (const DataValue& k : keys.items) {
        if (!k.IsArray() || k.items.empty()) {
            ctx.Error(k, "expected a key [time, values...]");
            return false;
        }
        float t = 0;
        if (!ReadCurveNumber(k.items[0], ctx, t)) return false;
        // The last default is 1 so that a colour key without alpha comes out opaque: [2, 1, 0, 0]
        // gives n = 3 and c = {1, 0, 0, 1}. The array holds four values, so `channels` must not
        // exceed 4.
        float c[4] = {0, 0, 0, 1};
        int n = static_cast<int>(k.items.size()) - 1;
        // A string counts as a colour only when it is the sole value after the time; [0,
        // "#FF0000", 1] has n = 2 and fails the count check below.
        if (colour && n == 1 && k.items[1].IsString()) {
            Color parsed;
            if (!Color::TryParseHtml(k.items[1].text.c_str(), parsed)) {
                ctx.Error(k.items[1], "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
                return false;
            }
            c[0] = parsed.r, c[1] = parsed.g, c[2] = parsed.b, c[3] = parsed.a;
        } else {
            // The upper limit also keeps the loop below from writing past c.
            if (n < minChannels || n > channels) {
                ctx.Error(k, "expected a key of a time and " + std::to_string(minChannels) +
                                 (minChannels == channels ? "" : " to " + std::to_string(channels)) +
                                 " values");
                return false;
            }
            for (int i = 0; i < n; ++i)
                if (!ReadCurveNumber(k.items[static_cast<size_t>(i) + 1], ctx, c[i])) return false;
        }
        times.push_back(t);
        for (int i = 0; i < channels; ++i) values[static_cast<size_t>(i)].push_back(c[i]);
    }
    // Equal times pass, so 0, 1, 1 is accepted while 0, 2, 1 reports the third key. Index i fits
    // both lists because every key that did not return early added exactly one time.
    for (size_t i = 1; i < times.size(); ++i)
        if (times[i] < times[i - 1]) {
            ctx.Error(keys.items[i], "keys must be in time order");
            return false;
        }
    return true;
}

// Reads a multi-channel curve document into the given channel curves (null entries of named channels
// come from the object form only).
void ReadChannels(const DataValue& v, DataContext& ctx, const char* const* names,
                  AnimationCurve* const* curves, int channels, int minChannels, bool colour) {
    if (v.IsObject() && !v.Get("keys")) {
        for (const auto& [key, member] : v.members) {
            int index = -1;
            for (int i = 0; i < channels; ++i)
                if (key == names[i]) index = i;
            if (index < 0) {
                ctx.Error(member, "unknown channel '" + key + "'");
                // Only this member is skipped; the remaining channels are still read.
                continue;
            }
            ReadCurve(*curves[index], member, ctx);
        }
        return;
    }
    CurveInterpolation mode;
    const DataValue* keys = CurveKeys(v, ctx, mode);
    if (!keys) return;
    std::vector<float> times;
    std::vector<std::vector<float>> values;
    if (!ReadMultiKeys(*keys, ctx, channels, minChannels, colour, times, values)) return;
    for (int i = 0; i < channels; ++i)
        *curves[i] = MakeCurve(times.data(), values[static_cast<size_t>(i)].data(),
                               static_cast<int>(times.size()), mode);
}

}  // namespace

void ReadVector3Curve(Vector3Curve& out, const DataValue& v, DataContext& ctx) {
    static const char* const names[] = {"x", "y", "z"};
    AnimationCurve* const curves[] = {&out.x, &out.y, &out.z};
    ReadChannels(v, ctx, names, curves, 3, 3, false);
}

void ReadColorCurve(ColorCurve& out, const DataValue& v, DataContext& ctx) {
    static const char* const names[] = {"r", "g", "b", "a"};
    AnimationCurve* const curves[] = {&out.r, &out.g, &out.b, &out.a};
    // At least 3 of the 4 channels are required, which makes alpha optional in array keys.
    ReadChannels(v, ctx, names, curves, 4, 3, true);
}

}  // namespace engine
