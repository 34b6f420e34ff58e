#pragma once
// Multi-channel keyframed curves in data files (one curve: engine/core/CurveData.h). Vectors and colours take
// one array per key, [time, x, y, z] or [time, r, g, b(, a)] or [time, "#RRGGBB(AA)"], in the forms of a
// single curve; or an object of channel curves {"x": curve, "z": curve} in which a channel left out is not
// animated.
#include "engine/core/CurveData.h"

namespace engine {

struct Vector3Curve;
struct ColorCurve;

void ReadVector3Curve(Vector3Curve& out, const DataValue& value, DataContext& ctx);
void ReadColorCurve(ColorCurve& out, const DataValue& value, DataContext& ctx);

}  // namespace engine
