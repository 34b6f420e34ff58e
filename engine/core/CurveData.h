#pragma once
// Keyframed curves in data files. One curve:
//   [[time, value], ...]                               linear between keys
//   [[time, value, inTangent, outTangent], ...]        explicit tangents (value per second)
//   {"keys": [[time, value], ...], "interpolation": "linear" | "smooth" | "step"}
//   {"keys": [{"time": 0, "value": 1, "inTangent": 0, "outTangent": 0}, ...]}
//
//   AnimationCurve c;
//   ReadCurve(c, value, ctx);   // errors go to ctx with file, line and column
// Component fields of type AnimationCurve are read this way (FieldCodec<AnimationCurve>).
#include "engine/math/AnimationCurve.h"

namespace engine {

struct DataValue;
class DataContext;

enum class CurveInterpolation { Linear, Smooth, Step };

// Builds a curve through (times[i], values[i]) with tangents for the interpolation.
AnimationCurve MakeCurve(const float* times, const float* values, int count, CurveInterpolation mode);

void ReadCurve(AnimationCurve& out, const DataValue& value, DataContext& ctx);

// The keys of a curve document and its interpolation: the array itself or {"keys": [...], "interpolation"};
// none (and an error in ctx) when it is neither.
const DataValue* CurveKeys(const DataValue& v, DataContext& ctx, CurveInterpolation& mode);
// A finite number; false (and an error in ctx) otherwise.
bool ReadCurveNumber(const DataValue& v, DataContext& ctx, float& out);

}  // namespace engine
