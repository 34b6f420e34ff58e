#pragma once
// Sets the scale factor of the canvas on its object: a constant factor, a factor that fits a reference
// resolution to the screen (matching its width, its height, or a blend in between, or expanding/shrinking
// to fit), or one from the screen's density.
//
//   scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
//   scaler->referenceResolution = {1080, 1920};
//   scaler->matchWidthOrHeight = 1;                  // 0 = width decides, 1 = height decides
//
// Blending follows the logarithmic rule: factor = 2^lerp(log2(W / refW), log2(H / refH), match).
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

template <typename T>
class ComponentBinder;

class CanvasScaler : public Component {
public:
    CanvasScaler() : Component(ComponentKind::CanvasScaler) {}
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;
    float referencePixelsPerUnit = 100;
    float defaultSpriteDPI = 96;

    float ComputeScaleFactor(Vector2 screenSize) const;
    // Applies the factor to the canvas on this object (the canvas pass does this every frame).
    void Handle();

    static void Bind(ComponentBinder<CanvasScaler>& b);
};

}  // namespace engine
