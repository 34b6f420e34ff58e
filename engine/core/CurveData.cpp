/*
 * Turns parsed data values into animation curves. ReadCurve asks CurveKeys for the key array and
 * the interpolation mode, converts each key through ReadCurveNumber and checks the time order. It
 * then either hands plain [time, value] pairs to MakeCurve, which derives the tangents, or builds
 * the curve from the tangents given. Errors are reported to the DataContext with the value they
 * concern. ReadCurve assigns its output only at the end, so a rejected document leaves the
 * caller's curve as it was.
 */
#include "engine/core/CurveData.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/DataValue.h"

namespace engine {

namespace {

float Slope(const float* t, const float* v, int a, int b) {
    float dt = t[b] - t[a];
    // Two keys at the same time get slope 0 instead of a division by zero.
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

}  // namespace

// The keys of a curve document and its interpolation: the array itself or {"keys": [...], "interpolation"}.
const DataValue* CurveKeys(const DataValue& v, DataContext& ctx, CurveInterpolation& mode) {
    // Set before anything can fail, so the caller's mode is defined on every path. A bad
    // interpolation text is reported but leaves the mode as it was.
    mode = CurveInterpolation::Linear;
    if (v.IsArray()) return &v;
    if (!v.IsObject()) {
        ctx.Error(v, "expected a curve: an array of keys or {\"keys\": [...]}");
        return nullptr;
    }
    const DataValue* keys = nullptr;
    // A repeated member replaces the earlier one; unknown members are reported without stopping
    // the read.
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

bool ReadCurveNumber(const DataValue& v, DataContext& ctx, float& out) {
    if (!v.IsNumber() || !std::isfinite(v.number)) {
        ctx.Error(v, "expected a number");
        return false;
    }
    out = static_cast<float>(v.number);
    return true;
}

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
                // The first key has no segment before it and the last none after, so each borrows
                // the slope of its only segment. For keys (0,0), (1,2), (3,3) the middle key gets
                // 2 in and 0.5 out.
                k.inTangent = i > 0 ? before : after;
                k.outTangent = i + 1 < n ? after : before;
                break;
            case CurveInterpolation::Smooth:
                // Catmull-Rom inside, flat at both ends (the curve eases in and out).
                if (i > 0 && i + 1 < n) {
                    // The slope between the two neighbours, whatever the key's own value: for
                    // (0,0), (1,2), (3,3) the middle tangent is (3 - 0) / (3 - 0) = 1.
                    float span = t[i + 1] - t[i - 1];
                    k.inTangent = k.outTangent = span > 0 ? (v[i + 1] - v[i - 1]) / span : 0.0f;
                }
                break;
            case CurveInterpolation::Step:
                // Only the out tangent is set here; the in tangent keeps Keyframe's default.
                k.outTangent = std::numeric_limits<float>::infinity();
                break;
        }
    }
    return AnimationCurve(std::move(keys));
}

void ReadCurve(AnimationCurve& out, const DataValue& v, DataContext& ctx) {
    CurveInterpolation mode;
    const DataValue* keys = CurveKeys(v, ctx, mode);
    if (!keys) return;
    // Collects plain keys too, so the order check below covers both forms and its index also fits
    // keys->items.
    std::vector<Keyframe> explicitKeys;
    std::vector<float> times, values;
    bool anyExplicit = false, anyPlain = false;
    for (const DataValue& k : keys->items) {
        Keyframe key;
        if (k.IsObject()) {
            anyExplicit = true;
            // Members left out keep the Keyframe defaults; an unknown one is reported and the key
            // is still used.
            for (const auto& [name, member] : k.members) {
                float* field = name == "time"         ? &key.time
                               : name == "value"      ? &key.value
                               : name == "inTangent"  ? &key.inTangent
                               : name == "outTangent" ? &key.outTangent
                                                      : nullptr;
                if (!field)
                    ctx.Error(member, "unknown key member '" + name + "'");
                else if (!ReadCurveNumber(member, ctx, *field))
                    return;
            }
            explicitKeys.push_back(key);
        } else if (k.IsArray() && k.items.size() == 4) {
            anyExplicit = true;
            float* f[4] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
            for (size_t i = 0; i < 4; ++i)
                if (!ReadCurveNumber(k.items[i], ctx, *f[i])) return;
            explicitKeys.push_back(key);
        } else if (k.IsArray() && k.items.size() == 2) {
            anyPlain = true;
            if (!ReadCurveNumber(k.items[0], ctx, key.time) || !ReadCurveNumber(k.items[1], ctx, key.value))
                return;
            times.push_back(key.time);
            values.push_back(key.value);
            explicitKeys.push_back(key);
        } else {
            ctx.Error(k, "expected a key [time, value], [time, value, inTangent, outTangent] or an object");
            return;
        }
    }
    // Equal times pass; only a step backwards is rejected.
    for (size_t i = 1; i < explicitKeys.size(); ++i)
        if (explicitKeys[i].time < explicitKeys[i - 1].time) {
            ctx.Error(keys->items[i], "keys must be in time order");
            return;
        }
    if (anyPlain && anyExplicit) {
        ctx.Error(*keys, "keys of one curve are either all [time, value] or all with tangents");
        return;
    }
    // The interpolation mode matters only for plain keys. An empty array has neither kind and
    // gives a curve built from no keys.
    out = anyPlain ? MakeCurve(times.data(), values.data(), static_cast<int>(times.size()), mode)
                   : AnimationCurve(std::move(explicitKeys));
}

}  // namespace engine
