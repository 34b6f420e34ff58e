#include "engine/timeline/CurveData.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/DataValue.h"
#include "engine/timeline/TimelineTracks.h"

namespace engine {

namespace {

float Slope(const float* t, const float* v, int a, int b) {
    float dt = t[b] - t[a];
    return dt > 0 ? (v[b] - v[a]) / dt : 0.0f;
}

bool ReadInterpolation(const DataValue& v, DataContext& ctx, CurveInterpolation& out) {
    if (v.IsString()) {
        if (v.text == "linear") return out = CurveInterpolation::Linear, true;
        if (v.text == "smooth") return out = CurveInterpolation::Smooth, true;
        if (v.text == "step") return out = CurveInterpolation::Step, true;
    }
    ctx.Error(v, "expected \"linear\", \"smooth\" or \"step\"");
    return false;
}

// The keys of a curve document and its interpolation: the array itself or {"keys": [...], "interpolation"}.
const DataValue* KeysOf(const DataValue& v, DataContext& ctx, CurveInterpolation& mode) {
    mode = CurveInterpolation::Linear;
    if (v.IsArray()) return &v;
    if (!v.IsObject()) {
        ctx.Error(v, "expected a curve: an array of keys or {\"keys\": [...]}");
        return nullptr;
    }
    const DataValue* keys = nullptr;
    for (const auto& [key, member] : v.members) {
        if (key == "keys")
            keys = &member;
        else if (key == "interpolation")
            ReadInterpolation(member, ctx, mode);
        else
            ctx.Error(member, "unknown curve member '" + key + "'");
    }
    if (!keys || !keys->IsArray()) {
        ctx.Error(v, "a curve needs \"keys\": [...]");
        return nullptr;
    }
    return keys;
}

bool Number(const DataValue& v, DataContext& ctx, float& out) {
    if (!v.IsNumber() || !std::isfinite(v.number)) {
        ctx.Error(v, "expected a number");
        return false;
    }
    out = static_cast<float>(v.number);
    return true;
}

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
        if (!Number(k.items[0], ctx, t)) return false;
        float c[4] = {0, 0, 0, 1};
        int n = static_cast<int>(k.items.size()) - 1;
        if (colour && n == 1 && k.items[1].IsString()) {
            Color parsed;
            if (!Color::TryParseHtml(k.items[1].text.c_str(), parsed)) {
                ctx.Error(k.items[1], "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
                return false;
            }
            c[0] = parsed.r, c[1] = parsed.g, c[2] = parsed.b, c[3] = parsed.a;
        } else {
            if (n < minChannels || n > channels) {
                ctx.Error(k, "expected a key of a time and " + std::to_string(minChannels) +
                                 (minChannels == channels ? "" : " to " + std::to_string(channels)) +
                                 " values");
                return false;
            }
            for (int i = 0; i < n; ++i)
                if (!Number(k.items[static_cast<size_t>(i) + 1], ctx, c[i])) return false;
        }
        times.push_back(t);
        for (int i = 0; i < channels; ++i) values[static_cast<size_t>(i)].push_back(c[i]);
    }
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
                continue;
            }
            ReadCurve(*curves[index], member, ctx);
        }
        return;
    }
    CurveInterpolation mode;
    const DataValue* keys = KeysOf(v, ctx, mode);
    if (!keys) return;
    std::vector<float> times;
    std::vector<std::vector<float>> values;
    if (!ReadMultiKeys(*keys, ctx, channels, minChannels, colour, times, values)) return;
    for (int i = 0; i < channels; ++i)
        *curves[i] = MakeCurve(times.data(), values[static_cast<size_t>(i)].data(),
                               static_cast<int>(times.size()), mode);
}

}  // namespace

AnimationCurve MakeCurve(const float* t, const float* v, int n, CurveInterpolation mode) {
    std::vector<Keyframe> keys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Keyframe& k = keys[static_cast<size_t>(i)];
        k.time = t[i];
        k.value = v[i];
        float before = i > 0 ? Slope(t, v, i - 1, i) : 0.0f;
        float after = i + 1 < n ? Slope(t, v, i, i + 1) : 0.0f;
        switch (mode) {
            case CurveInterpolation::Linear:
                k.inTangent = i > 0 ? before : after;
                k.outTangent = i + 1 < n ? after : before;
                break;
            case CurveInterpolation::Smooth:
                // Catmull-Rom inside, flat at both ends (the curve eases in and out).
                if (i > 0 && i + 1 < n) {
                    float span = t[i + 1] - t[i - 1];
                    k.inTangent = k.outTangent = span > 0 ? (v[i + 1] - v[i - 1]) / span : 0.0f;
                }
                break;
            case CurveInterpolation::Step:
                k.outTangent = std::numeric_limits<float>::infinity();
                break;
        }
    }
    return AnimationCurve(std::move(keys));
}

void ReadCurve(AnimationCurve& out, const DataValue& v, DataContext& ctx) {
    CurveInterpolation mode;
    const DataValue* keys = KeysOf(v, ctx, mode);
    if (!keys) return;
    std::vector<Keyframe> explicitKeys;
    std::vector<float> times, values;
    bool anyExplicit = false, anyPlain = false;
    for (const DataValue& k : keys->items) {
        Keyframe key;
        if (k.IsObject()) {
            anyExplicit = true;
            for (const auto& [name, member] : k.members) {
                float* field = name == "time"         ? &key.time
                               : name == "value"      ? &key.value
                               : name == "inTangent"  ? &key.inTangent
                               : name == "outTangent" ? &key.outTangent
                                                      : nullptr;
                if (!field)
                    ctx.Error(member, "unknown key member '" + name + "'");
                else if (!Number(member, ctx, *field))
                    return;
            }
            explicitKeys.push_back(key);
        } else if (k.IsArray() && k.items.size() == 4) {
            anyExplicit = true;
            float* f[4] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
            for (size_t i = 0; i < 4; ++i)
                if (!Number(k.items[i], ctx, *f[i])) return;
            explicitKeys.push_back(key);
        } else if (k.IsArray() && k.items.size() == 2) {
            anyPlain = true;
            if (!Number(k.items[0], ctx, key.time) || !Number(k.items[1], ctx, key.value)) return;
            times.push_back(key.time);
            values.push_back(key.value);
            explicitKeys.push_back(key);
        } else {
            ctx.Error(k, "expected a key [time, value], [time, value, inTangent, outTangent] or an object");
            return;
        }
    }
    for (size_t i = 1; i < explicitKeys.size(); ++i)
        if (explicitKeys[i].time < explicitKeys[i - 1].time) {
            ctx.Error(keys->items[i], "keys must be in time order");
            return;
        }
    if (anyPlain && anyExplicit) {
        ctx.Error(*keys, "keys of one curve are either all [time, value] or all with tangents");
        return;
    }
    out = anyPlain ? MakeCurve(times.data(), values.data(), static_cast<int>(times.size()), mode)
                   : AnimationCurve(std::move(explicitKeys));
}

void ReadVector3Curve(Vector3Curve& out, const DataValue& v, DataContext& ctx) {
    static const char* const names[] = {"x", "y", "z"};
    AnimationCurve* const curves[] = {&out.x, &out.y, &out.z};
    ReadChannels(v, ctx, names, curves, 3, 3, false);
}

void ReadColorCurve(ColorCurve& out, const DataValue& v, DataContext& ctx) {
    static const char* const names[] = {"r", "g", "b", "a"};
    AnimationCurve* const curves[] = {&out.r, &out.g, &out.b, &out.a};
    ReadChannels(v, ctx, names, curves, 4, 3, true);
}

}  // namespace engine
