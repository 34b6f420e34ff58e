#pragma once
// Keyframed curves in data files. One curve:
//   [[time, value], ...]                               linear between keys
//   [[time, value, inTangent, outTangent], ...]        explicit tangents (value per second)
//   {"keys": [[time, value], ...], "interpolation": "linear" | "smooth" | "step"}
//   {"keys": [{"time": 0, "value": 1, "inTangent": 0, "outTangent": 0}, ...]}
// Several channels at once (vectors, colours) take one array per key, [time, x, y, z] or
// [time, r, g, b(, a)] or [time, "#RRGGBB(AA)"], in the same two forms; or an object of channel curves
// {"x": curve, "z": curve} in which a channel left out is not animated.
//
//   AnimationCurve c;
//   ReadCurve(c, value, ctx);   // errors go to ctx with file, line and column
#include "engine/math/AnimationCurve.h"

namespace engine {

struct DataValue;
class DataContext;
struct Vector3Curve;
struct ColorCurve;

enum class CurveInterpolation { Linear, Smooth, Step };

// Builds a curve through (times[i], values[i]) with tangents for the interpolation.
AnimationCurve MakeCurve(const float* times, const float* values, int count, CurveInterpolation mode);

void ReadCurve(AnimationCurve& out, const DataValue& value, DataContext& ctx);
void ReadVector3Curve(Vector3Curve& out, const DataValue& value, DataContext& ctx);
void ReadColorCurve(ColorCurve& out, const DataValue& value, DataContext& ctx);

}  // namespace engine
