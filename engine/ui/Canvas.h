#pragma once
// The root of a UI tree. A screen-space canvas covers the screen: its rectangle is the screen's size
// divided by its scale factor, and one canvas unit is scaleFactor screen pixels (world positions of its
// widgets are screen pixels, origin bottom-left). Canvases draw over the world, in increasing sorting order;
// a nested canvas with overrideSorting sorts on its own. A world-space canvas is placed by its transform
// and seen through its world camera (or the main camera).
//
//   auto canvas = Make("HUD")->AddComponent<Canvas>();
//   canvas->sortingOrder = 10;
//   auto scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
//   scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
//
// Screen-space canvases are expected at the root of the scene (their transform is set to cover the screen).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

namespace engine {

template <typename T>
class ComponentBinder;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    Canvas() : Component(ComponentKind::Canvas) {}
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    std::string sortingLayerName = "Default";
    Ref<Camera> worldCamera;
    float referencePixelsPerUnit = 100;

    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f) { scaleFactor_ = f > 0 ? f : 1; }

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    RectTransform* rectTransform() const;
    int sortingLayerValue() const;
    // Whether this canvas sorts on its own (a root, or a nested canvas with overrideSorting).
    bool sortsOnItsOwn() const { return isRootCanvas() || overrideSorting; }

    // From the world space of this canvas's widgets to screen pixels, and back onto the plane of a widget.
    Vector2 WorldToScreen(Vector3 world) const;
    bool ScreenToWorld(Vector2 screen, const Transform& plane, Vector3& world) const;
    Ref<Camera> eventCamera() const;

    // Fits every root canvas to the screen (running its scaler) and lays out its rectangles. The event
    // system calls this before finding what is under the pointer, the front-ends before drawing.
    static void UpdateCanvases();
    // Every awake canvas, in the order they woke.
    static const std::vector<Canvas*>& All();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    static void Bind(ComponentBinder<Canvas>& b);

private:
    void FitToScreen();
    float scaleFactor_ = 1;
    bool fitted_ = false;  // FitToScreen has laid the canvas out once
    bool listed_ = false;
};

// Makes sure a UI component's object has a RectTransform (replacing its plain transform).
RectTransform* EnsureRectTransform(GameObject& object);

}  // namespace engine
