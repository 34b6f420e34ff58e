/*
 * Computes sines and cosines behind a static one-entry cache each, and offers stateless angle
 * conversion, lerp and clamp. A trigonometric call compares its argument with the last one and
 * recomputes only on a difference, overwriting the cached pair and raising the shared counter.
 */
#include "orbkit/actions/OrbMathHelper.h"

#include <cmath>

namespace OrbKit::Actions {

// The initial pairs are true results (sin 0 = 0, cos 0 = 1), so a first call with 0 is answered
// without computing.
float OrbMathHelper::_lastSinAngle = 0.0f;
float OrbMathHelper::_lastSinValue = 0.0f;
float OrbMathHelper::_lastCosAngle = 0.0f;
float OrbMathHelper::_lastCosValue = 1.0f;
int OrbMathHelper::computed_ = 0;

float OrbMathHelper::Sin(float radians) {
    if (radians == _lastSinAngle) return _lastSinValue;
    ++computed_;
    _lastSinAngle = radians;
    _lastSinValue = static_cast<float>(std::sin(static_cast<double>(radians)));
    return _lastSinValue;
}

float OrbMathHelper::Cos(float radians) {
    if (radians == _lastCosAngle) return _lastCosValue;
    ++computed_;
    _lastCosAngle = radians;
    _lastCosValue = static_cast<float>(std::cos(static_cast<double>(radians)));
    return _lastCosValue;
}

float OrbMathHelper::ToDegrees(float radians) {
    return static_cast<float>(radians * 57.29577951308232);
}

float OrbMathHelper::ToRadians(float degrees) {
    return static_cast<float>(degrees * 0.017453292519943295);
}

int OrbMathHelper::Lerp(int value1, int value2, float amount) {
    // Lerp(0, -5, 0.5f) gives -2.5 here and returns -2.
    const float v = static_cast<float>(value1) + static_cast<float>(value2 - value1) * amount;
    return static_cast<int>(v);
}

float OrbMathHelper::Lerp(float value1, float value2, float amount) {
    return value1 + (value2 - value1) * amount;
}

float OrbMathHelper::Clamp(float value, float min, float max) {
    // The order decides when the limits cross: Clamp(5, 10, 0) first drops to 0, then rises to 10.
    value = value > max ? max : value;
    value = value < min ? min : value;
    return value;
}

int OrbMathHelper::Clamp(int value, int min, int max) {
    value = value > max ? max : value;
    value = value < min ? min : value;
    return value;
}

int OrbMathHelper::ComputedCount() {
    return computed_;
}

}  // namespace OrbKit::Actions
