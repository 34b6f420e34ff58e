/*
 * Keeps a per-run list of awake canvases, fits the screen-space roots to the screen and converts
 * points between widget space and screen pixels. Awake lists a canvas and OnDestroy removes it;
 * UpdateCanvases walks that list and refits or lays out each active root. The root's render mode
 * decides how a nested canvas converts points, so the conversions and the camera lookup go through
 * rootCanvas first.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentBinder.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineLocal.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Every live canvas of this engine run.
std::vector<Canvas*>& Live() {
    return EngineLocal<std::vector<Canvas*>>();
}
}  // namespace

RectTransform* EnsureRectTransform(GameObject& object) {
    if (auto* rt = AsRectTransform(object.transform())) return rt;
    return object.AddComponent<RectTransform>().get();
}

const std::vector<Canvas*>& Canvas::All() {
    return Live();
}

void Canvas::Awake() {
    EnsureRectTransform(*gameObject());
    // The flag keeps a canvas from being listed twice, and lets OnDestroy skip the search for one
    // that never woke.
    if (!listed_) listed_ = true, Live().push_back(this);
    EventSystem::EnsureInstalled();
}

void Canvas::OnEnable() {
    if (isRootCanvas()) FitToScreen();
}

void Canvas::OnDestroy() {
    if (!listed_) return;
    listed_ = false;
    auto& all = Live();
    if (auto it = std::find(all.begin(), all.end(), this); it != all.end()) all.erase(it);
}

RectTransform* Canvas::rectTransform() const {
    return AsRectTransform(transform());
}

// The walk starts at the parent and ignores disabled canvases, so a nested canvas becomes a root
// while all the canvases above it are disabled.
bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = FirstOfKind<Canvas>(*t->gameObject(), ComponentKind::Canvas); c && c->enabled())
            return false;
    return true;
}

// Each enabled canvas found on the way up replaces the last, so the topmost one wins; with none
// above, the canvas is its own root.
Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = FirstOfKind<Canvas>(*t->gameObject(), ComponentKind::Canvas); c && c->enabled())
            root = c;
    return const_cast<Canvas*>(root);
}

int Canvas::sortingLayerValue() const {
    return SortingLayer::GetLayerValueFromName(sortingLayerName);
}

Ref<Camera> Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceOverlay) return {};
    return root->worldCamera ? root->worldCamera : Camera::main();
}

Vector2 Canvas::WorldToScreen(Vector3 world) const {
    const Canvas* root = rootCanvas();
    if (root->renderMode != RenderMode::WorldSpace) return {world.x, world.y};
    Ref<Camera> cam = eventCamera();
    if (!cam) return {world.x, world.y};
    Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

// In screen space the pixel is already the world position and only the plane's z is added. In
// world space the camera ray is cut with the widget's plane: from z 0 along +z to a plane at z 10
// facing +z, denom is 1 and t is 10. On false, world is left untouched.
bool Canvas::ScreenToWorld(Vector2 screen, const Transform& plane, Vector3& world) const {
    const Canvas* root = rootCanvas();
    Vector3 origin = plane.position();
    if (root->renderMode != RenderMode::WorldSpace) {
        world = {screen.x, screen.y, origin.z};
        return true;
    }
    Ref<Camera> cam = eventCamera();
    if (!cam) return false;
    Ray ray = cam->ScreenPointToRay({screen.x, screen.y, 0});
    Vector3 normal = plane.forward();
    float denom = Vector3::Dot(normal, ray.direction);
    // A ray parallel to the plane has no single hit, and dividing by a denom near zero would blow
    // up t.
    if (std::fabs(denom) < 1e-6f) return false;
    float t = Vector3::Dot(origin - ray.origin, normal) / denom;
    // The plane lies behind the ray's start.
    if (t < 0) return false;
    world = ray.GetPoint(t);
    return true;
}

void Canvas::FitToScreen() {
    RectTransform* rt = rectTransform();
    if (!rt || renderMode == RenderMode::WorldSpace) return;
    // The scaler must run before scaleFactor_ is read below, so that a scale it sets counts in
    // this same fit.
    if (auto* scaler = FirstOfKind<CanvasScaler>(*gameObject(), ComponentKind::CanvasScaler);
        scaler && scaler->enabled())
        scaler->Handle();
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // At 1920x1080 and scale 2 the size is 960x540 units centred on pixel (960, 540), which scaled
    // by 2 covers the screen again.
    float s = scaleFactor_;
    // Fitted to the same screen at the same scale, the canvas and every anchored layout under it are as
    // they were (each change of a rectangle lays itself out again): the UI is fitted twice a frame (for the
    // pointer and for drawing), so the walk of every rectangle is kept for when something changed.
    const Vector2 centre{w * 0.5f, h * 0.5f}, size{w / s, h / s};
    const Quaternion q = rt->localRotation();
    if (fitted_ && q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1 && rt->localScale().Exactly({s, s, 1}) &&
        rt->anchorMin().Exactly({0, 0}) && rt->anchorMax().Exactly({0, 0}) &&
        rt->anchoredPosition().Exactly(centre) && rt->sizeDelta().Exactly(size) &&
        rt->pivot().Exactly({0.5f, 0.5f}))
        return;
    fitted_ = true;
    rt->SetLocalRotation(Quaternion::identity());
    rt->SetLocalScale({s, s, 1});
    rt->SetLayout({0, 0}, {0, 0}, centre, size, {0.5f, 0.5f});
}

void Canvas::UpdateCanvases() {
    // Walking a copy keeps the iteration valid when the list grows; a canvas added meanwhile waits
    // for the next call.
    auto all = Live();  // a layout callback may add canvases
    for (Canvas* c : all) {
        if (!c->isActiveAndEnabled() || c->IsDestroyRequested() || !c->isRootCanvas()) continue;
        if (c->renderMode == RenderMode::WorldSpace) {
            if (RectTransform* rt = c->rectTransform()) rt->ForceUpdateRectTransforms();
        } else {
            c->FitToScreen();
        }
    }
}

void Canvas::Bind(ComponentBinder<Canvas>& b) {
    b.Field("renderMode", &Canvas::renderMode);
    b.Field("sortingOrder", &Canvas::sortingOrder);
    b.Field("overrideSorting", &Canvas::overrideSorting);
    b.Field("sortingLayerName", &Canvas::sortingLayerName);
    b.Field("worldCamera", &Canvas::worldCamera);
    b.Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit);
}

}  // namespace engine
