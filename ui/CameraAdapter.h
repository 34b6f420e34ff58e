#pragma once
// Fits a portrait design (designWidth x designHeight pixels, pixelsPerUnit pixels per world unit) to the
// screen: the orthographic camera shows the whole design width or height, whichever the screen's shape
// allows, and the canvas scaler (if set) matches the same side. In landscape the design is turned (its
// sizes swapped). It refreshes when enabled, when the orientation watcher reports a turn, and when the
// screen changes size (a window resized, a new resolution).
//
//   {"type": "Camera"}, {"type": "CameraAdapter", "fields": {"designWidth": 1080, "designHeight": 1920,
//                                                             "canvasScaler": {"ref": "canvas"}}}
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

namespace OrbKit {

class CameraAdapter : public engine::Component {
public:
    float pixelsPerUnit = 100;
    float designWidth = 0, designHeight = 0;
    engine::Ref<engine::CanvasScaler> canvasScaler;
    engine::Rect cameraSize;
    float designCameraSize = 0;
    engine::Ref<engine::Camera> _mainCamera;

    // The argument is not used: the screen's shape decides.
    void RefreshCameraAndUI(bool isLandscape);
    // How much wider the upright design is than the screen (its aspect over the screen's), or 0 when the
    // screen is at least as wide.
    float cameraScales() const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    static void Bind(engine::ComponentBinder<CameraAdapter>& b);

private:
    // The design size, turned when the screen is wider than high.
    void DesignForScreen(float& dw, float& dh) const;
    bool subscribed_ = false;
    int lastWidth_ = 0, lastHeight_ = 0;
};

}  // namespace OrbKit
