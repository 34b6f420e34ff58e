/*
 * Keeps a list of the awake cameras and converts points between world, viewport and screen space.
 * Screen conversions go through viewport coordinates, which pixelRect ties to pixels and
 * HalfHeightAt, together with aspect, ties to world units at a given distance. Cameras enter the
 * list in Awake and leave it in OnDestroy, and main and allCameras filter it on each call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentBinder.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
// Every live camera of this engine run.
std::vector<Camera*>& Live() {
    return EngineLocal<std::vector<Camera*>>();
}
}  // namespace

void Camera::Awake() {
    // The flag keeps a repeated Awake from listing the camera twice.
    if (!listed_) listed_ = true, Live().push_back(this);
}

void Camera::OnDestroy() {
    if (!listed_) return;
    listed_ = false;
    auto& all = Live();
    // The list holds raw pointers, so an entry left behind would dangle.
    if (auto it = std::find(all.begin(), all.end(), this); it != all.end()) all.erase(it);
}

Ref<Camera> Camera::main() {
    // Goes in list order, not by depth, and gives an empty Ref when no camera qualifies.
    for (Camera* c : Live())
        if (c->isActiveAndEnabled() && !c->IsDestroyRequested() && c->CompareTag("MainCamera"))
            return Ref<Camera>(c);
    return {};
}

std::vector<Ref<Camera>> Camera::allCameras() {
    std::vector<Camera*> live;
    for (Camera* c : Live())
        if (c->isActiveAndEnabled() && !c->IsDestroyRequested()) live.push_back(c);
    std::stable_sort(live.begin(), live.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return {live.begin(), live.end()};
}

Rect Camera::pixelRect() const {
    // A rect of {0.5, 0, 0.5, 1} on a 540 x 960 screen gives {270, 0, 270, 960}.
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}
int Camera::pixelWidth() const {
    return static_cast<int>(pixelRect().width);
}
int Camera::pixelHeight() const {
    return static_cast<int>(pixelRect().height);
}

float Camera::aspect() const {
    // Zero or less means no fixed aspect, so the ratio comes from the pixels: 540 x 960 gives
    // 0.5625.
    if (aspect_ > 0) return aspect_;
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

float Camera::HalfHeightAt(float z) const {
    if (orthographic) return orthographicSize;
    // Grows in step with distance: 60 degrees at z = 10 gives about 5.77. It is negative for
    // points behind the camera.
    return z * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    float halfH = HalfHeightAt(v.z), halfW = halfH * aspect();
    // Moves the viewport centre to 0 and scales the edges to the half extents: with half height 5
    // and aspect 0.5625, x = 1 becomes 2.8125.
    Vector3 local{(v.x - 0.5f) * 2.0f * halfW, (v.y - 0.5f) * 2.0f * halfH, v.z};
    const Transform* t = transform();
    return t->position() + t->rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
    const Transform* t = transform();
    Vector3 local = Quaternion::Inverse(t->rotation()) * (w - t->position());
    float halfH = HalfHeightAt(local.z);
    // Avoids dividing by zero below.
    if (std::fabs(halfH) < 1e-12f) halfH = 1e-12f;  // a point on the camera's own plane
    float halfW = halfH * aspect();
    return {local.x / (2.0f * halfW) + 0.5f, local.y / (2.0f * halfH) + 0.5f, local.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    // An empty pixel rect gives 0 instead of a division by zero.
    return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
    return ViewportToScreenPoint(WorldToViewportPoint(w));
}
Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
    Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return Ray(nearPoint, transform()->forward());
    // Perspective rays fan out from the camera's position, so nearClipPlane must not be 0: the two
    // points would coincide and leave no direction.
    return Ray(nearPoint, nearPoint - transform()->position());
}

Ray Camera::ScreenPointToRay(Vector3 s) const {
    return ViewportPointToRay(ScreenToViewportPoint(s));
}

float Camera::WorldUnitsPerPixel(float z) const {
    Rect r = pixelRect();
    // Orthographic size 5 on 960 pixels gives 10 / 960, about 0.0104 units.
    return r.height > 0 ? 2.0f * HalfHeightAt(z) / r.height : 0.0f;
}

// Covers the public fields; the aspect override and the listed_ flag are left out as runtime
// state.
void Camera::Bind(ComponentBinder<Camera>& b) {
    b.Field("orthographic", &Camera::orthographic);
    b.Field("orthographicSize", &Camera::orthographicSize);
    b.Field("fieldOfView", &Camera::fieldOfView);
    b.Field("nearClipPlane", &Camera::nearClipPlane);
    b.Field("farClipPlane", &Camera::farClipPlane);
    b.Field("backgroundColor", &Camera::backgroundColor);
    b.Field("clearFlags", &Camera::clearFlags);
    b.Field("depth", &Camera::depth);
    b.Field("rect", &Camera::rect);
    b.Field("cullingMask", &Camera::cullingMask);
}

}  // namespace engine
