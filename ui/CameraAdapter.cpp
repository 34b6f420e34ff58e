/*
 * Works out how much of the world the camera shows from the screen's pixel size and the design
 * size, and gives the canvas scaler the matching settings. Awake checks the setup, finds the
 * camera and subscribes to the orientation watcher; OnEnable, the watcher's event and the size
 * check in Update all lead to RefreshCameraAndUI, which does the fitting. Each refresh records the
 * screen size it used, and Update compares against that record. OnDestroy undoes the subscription.
 */
#include "ui/CameraAdapter.h"

#include <utility>

#include "engine/core/ComponentBinder.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "ui/DeviceOrientationInfo.h"

namespace OrbKit {

void CameraAdapter::Awake() {
    // Both sizes default to 0. Returning before the subscription leaves subscribed_ false, so
    // OnDestroy then has nothing to remove.
    if (designWidth == 0 || designHeight == 0) {
        engine::Log::Warning("CameraFitScreenResolution:: The design size not initialized, disable script.");
        SetEnabled(false);
        return;
    }
    // Half the upright design's height in world units: 1920 pixels at 100 per unit give 9.6. A
    // turned screen does not change it.
    designCameraSize = designHeight * 0.5f / pixelsPerUnit;
    _mainCamera = GetComponent<engine::Camera>();
    if (!_mainCamera) {
        engine::Log::Warning("CameraFitScreenResolution:: This gameObject isn't a Camera, disable script.");
        SetEnabled(false);
    }
    if (canvasScaler) {
        canvasScaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        canvasScaler->referenceResolution = {designWidth, designHeight};
        canvasScaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
        canvasScaler->referencePixelsPerUnit = pixelsPerUnit;
    }
    DeviceOrientationInfo::instance()->orientationChanged.Add(
        engine::Delegate<void(bool)>(this, &CameraAdapter::RefreshCameraAndUI));
    subscribed_ = true;
}

void CameraAdapter::OnEnable() {
    // Called only so that a watcher exists; the result is not needed.
    DeviceOrientationInfo::instance();
    RefreshCameraAndUI(false);
}

void CameraAdapter::Update() {
    if (engine::Screen::width() != lastWidth_ || engine::Screen::height() != lastHeight_)
        RefreshCameraAndUI(false);
}

void CameraAdapter::DesignForScreen(float& dw, float& dh) const {
    dw = designWidth;
    dh = designHeight;
    // A 1080 x 1920 design becomes 1920 x 1080 on a wide screen; a square screen keeps it upright.
    if (engine::Screen::width() > engine::Screen::height()) std::swap(dw, dh);
}

void CameraAdapter::RefreshCameraAndUI(bool /*isLandscape*/) {
    lastWidth_ = engine::Screen::width();
    lastHeight_ = engine::Screen::height();
    // The screen size is stored before this return, so Update does not call again every frame. The
    // return also keeps zero out of the divisions below.
    if (designWidth == 0 || designHeight == 0) return;
    float dw = 0, dh = 0;
    DesignForScreen(dw, dh);
    const float W = static_cast<float>(lastWidth_), H = static_cast<float>(lastHeight_);
    const float r = W / H;
    float visibleWidth = 0, visibleHeight = 0;
    // The side with the larger screen-to-design ratio is shown whole and the other is cropped. For
    // a 1080 x 1920 design at 100 pixels per unit, a 1080 x 1800 screen gives 1 against 0.9375:
    // width 10.8, height 10.8 / 0.6 = 18 of the design's 19.2.
    if (W / dw >= H / dh) {
        visibleWidth = dw / pixelsPerUnit;
        visibleHeight = (dw / r) / pixelsPerUnit;
        if (canvasScaler) canvasScaler->matchWidthOrHeight = 0;
    } else {
        // The taller case: on 1080 x 2400 the ratios are 1 and 1.25, so the height stays 19.2 and
        // the width is 19.2 * 0.45 = 8.64 of 10.8.
        visibleWidth = (dh * r) / pixelsPerUnit;
        visibleHeight = dh / pixelsPerUnit;
        if (canvasScaler) canvasScaler->matchWidthOrHeight = 1;
    }
    if (canvasScaler) canvasScaler->referenceResolution = {dw, dh};
    // An orthographic size is half the visible height, so 18 units give 9.
    if (_mainCamera) _mainCamera->orthographicSize = visibleHeight * 0.5f;
    cameraSize = engine::Rect(0, 0, visibleWidth, visibleHeight);
}

float CameraAdapter::cameraScales() const {
    // Against the design as drawn (upright), whatever the screen's orientation.
    const float W = static_cast<float>(engine::Screen::width()),
                H = static_cast<float>(engine::Screen::height());
    // A 1080 x 1920 design has aspect 0.5625; a 1080 x 2400 screen has 0.45, which gives 1.25.
    if (designHeight == 0 || W / H >= designWidth / designHeight) return 0;
    return (designWidth / designHeight) / (W / H);
}

void CameraAdapter::OnDestroy() {
    if (!subscribed_) return;
    // Only a live watcher; asking for the instance here would make a new one during teardown.
    if (auto watcher = engine::FindObjectOfType<DeviceOrientationInfo>(true))
        watcher->orientationChanged.Remove(
            engine::Delegate<void(bool)>(this, &CameraAdapter::RefreshCameraAndUI));
}

// The computed members (cameraSize, designCameraSize, _mainCamera) are not bound, since the code
// fills them in.
void CameraAdapter::Bind(engine::ComponentBinder<CameraAdapter>& b) {
    b.Field("pixelsPerUnit", &CameraAdapter::pixelsPerUnit);
    b.Field("designWidth", &CameraAdapter::designWidth);
    b.Field("designHeight", &CameraAdapter::designHeight);
    b.Field("canvasScaler", &CameraAdapter::canvasScaler);
}

}  // namespace OrbKit
