#pragma once
// A view of the world: orthographic (the 2D game's default) or perspective, looking along its object's
// forward axis (+z). Converts between world points, screen pixels (origin bottom-left) and viewport
// coordinates (0..1 across its part of the screen, z = distance in front of the camera).
//
//   Ref<Camera> cam = Camera::main();                 // the first enabled camera tagged "MainCamera"
//   Vector3 world = cam->ScreenToWorldPoint({x, y, 10});
//   Vector3 screen = cam->WorldToScreenPoint(enemy->transform()->position());
//   Ray ray = cam->ScreenPointToRay(Input::mousePosition());
//
// The aspect ratio follows the screen (times the viewport rect) unless set.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace engine {

template <typename T>
class ComponentBinder;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
public:
    bool orthographic = true;
    float orthographicSize = 5;  // half the visible height, world units
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f, farClipPlane = 1000;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 0};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    float depth = 0;        // cameras draw in increasing depth
    Rect rect{0, 0, 1, 1};  // part of the screen, 0..1
    int cullingMask = -1;   // layers it draws (bit per GameObject layer)

    float aspect() const;
    void SetAspect(float a) { aspect_ = a; }
    void ResetAspect() { aspect_ = 0; }
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    // World units per screen pixel at distance z (orthographic: any z).
    float WorldUnitsPerPixel(float z = 1) const;

    static Ref<Camera> main();
    // Enabled cameras of active objects, in increasing depth (creation order for equal depth).
    static std::vector<Ref<Camera>> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    void Awake() override;
    void OnDestroy() override;
    static void Bind(ComponentBinder<Camera>& b);

private:
    float HalfHeightAt(float z) const;
    float aspect_ = 0;
    bool listed_ = false;
};

}  // namespace engine
