/*
 * Turns the screen's size or density into one scale factor and hands it to a root canvas on the
 * same object. Handle reads the screen size and passes it to ComputeScaleFactor, which changes no
 * state itself. Bind ties the settings to their names.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentBinder.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentKinds.h"

namespace engine {

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor;
        case ScaleMode::ConstantPhysicalSize:
            return defaultSpriteDPI > 0 ? Screen::dpi() / defaultSpriteDPI : 1.0f;
        case ScaleMode::ScaleWithScreenSize:
            break;
    }
    // A zero or negative size would break the divisions or logarithms below, so the factor falls
    // back to 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float wr = screen.x / referenceResolution.x, hr = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(wr, hr);
        case ScreenMatchMode::Shrink:
            return std::max(wr, hr);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // In log space doubling and halving cancel out: wr 2, hr 0.5 and m 0.5 give 1 + (-1 - 1) * 0.5
    // = 0, so factor 1, where a plain average gives 1.25.
    float logWeighted = std::log2(wr) + (std::log2(hr) - std::log2(wr)) * m;
    return std::pow(2.0f, logWeighted);
}

void CanvasScaler::Handle() {
    auto* canvas = FirstOfKind<Canvas>(*gameObject(), ComponentKind::Canvas);
    // A nested canvas keeps its own values.
    if (!canvas || !canvas->isRootCanvas()) return;
    canvas->SetScaleFactor(
        ComputeScaleFactor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}));
    canvas->referencePixelsPerUnit = referencePixelsPerUnit;
}

void CanvasScaler::Bind(ComponentBinder<CanvasScaler>& b) {
    b.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
    b.Field("scaleFactor", &CanvasScaler::scaleFactor);
    b.Field("referenceResolution", &CanvasScaler::referenceResolution);
    b.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
    b.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    b.Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
    b.Field("defaultSpriteDPI", &CanvasScaler::defaultSpriteDPI);
}

}  // namespace engine
