/*
 * Scales background sprites from the camera's orthographic size, the screen's pixels and the
 * sprite's own size, which Measure gathers for both classes. LateUpdate resizes only when
 * ScreenChanged reports a new size; the remembered size starts at 0 x 0, so the first check
 * normally triggers the first fit of BGResize. Both resizes set the scale back to 1 before
 * measuring, so without a camera or sprite the object stays at that scale. Tilting moves the
 * position and leaves the scale alone.
 */
#include "ui/BGResize.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/ComponentBinder.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"

// ---- shared ----

void BackgroundBase::OnMouseDown() {
    const engine::Vector3 pointer = engine::Input::mousePosition();
    if (auto camera = engine::Camera::main())
        touchPos = camera->ScreenToWorldPoint({pointer.x, pointer.y, 10});
    // touchPos is already updated by now, so it also follows presses that a widget takes; only the
    // event and the messages are held back.
    if (engine::EventSystem::current()->IsPointerOverGameObject()) return;
    OnMouseDownEvent.Invoke();
    for (const auto& m : OnMouseDownMessages) m.Send();
}

// Writes the outputs only on success. The sprite's size must be positive because the callers
// divide by it.
bool BackgroundBase::Measure(float& o, float& W, float& H, float& w, float& h) const {
    auto camera = engine::Camera::main();
    if (!camera || !sr || !sr->sprite) return false;
    const engine::Vector2 size = sr->sprite->size();
    if (size.x <= 0 || size.y <= 0) return false;
    o = camera->orthographicSize;
    W = static_cast<float>(engine::Screen::width());
    H = static_cast<float>(engine::Screen::height());
    w = size.x;
    h = size.y;
    return true;
}

// Reports a change once: the new size is stored before returning true, so a second call in the
// same frame gets false.
bool BackgroundBase::ScreenChanged() {
    if (engine::Screen::width() == lastWidth_ && engine::Screen::height() == lastHeight_) return false;
    lastWidth_ = engine::Screen::width();
    lastHeight_ = engine::Screen::height();
    return true;
}

void BackgroundBase::Bind(engine::ComponentBinder<BackgroundBase>& b) {
    b.Field("OnMouseDownMessages", &BackgroundBase::OnMouseDownMessages);
}

// ---- BGResize ----

engine::Ref<BGResize>& BGResize::current() {
    return engine::EngineLocal<engine::Ref<BGResize>>();
}

void BGResize::Awake() {
    current() = engine::Ref<BGResize>(this);
    sr = GetComponent<engine::SpriteRenderer>();
}

void BGResize::Start() {
    CheckIsTilting();
}

void BGResize::OnNotifying(const std::string&, const NotifyManagerNS::NotifyArgs&) {
    CheckIsTilting();
}

void BGResize::CheckIsTilting() {
    engine::Input::gyro().SetEnabled(isTilting);
    if (!isTilting) transform()->SetPosition({0, 0, 100});
}

// Folds an angle within one turn to a signed one: 90 stays 90, 190 becomes 10 - 180 = -170, 350
// becomes 170 - 180 = -10. It needs an angle below 360 either way; 370 would give 10 - 360 = -350.
float BGResize::GetAroundNum(float v) {
    return std::fmod(v, 180.0f) - std::trunc(v / 180.0f) * 180.0f;
}

void BGResize::Update() {
    if (!isTilting) return;
    const engine::Vector3 e = engine::Input::gyro().attitude().eulerAngles();
    // Turning about y shifts x by at most 0.4, and turning about x shifts y by at most 1.2: an e.y
    // of 45 gives 45 / 180 * 0.4 = 0.1.
    transform()->SetPosition({GetAroundNum(e.y) / 180.0f * 0.4f, GetAroundNum(e.x) / 180.0f * 1.2f, 100});
}

void BGResize::LateUpdate() {
    // After the camera adapter's Update: the orthographic size is this frame's.
    if (ScreenChanged()) Resize();
}

void BGResize::Resize() {
    if (static_cast<float>(engine::Screen::width()) == screenWidth &&
        static_cast<float>(engine::Screen::height()) == screenHeight)
        return;
    UnconditionalResize();
}

void BGResize::UnconditionalResize() {
    screenWidth = static_cast<float>(engine::Screen::width());
    screenHeight = static_cast<float>(engine::Screen::height());
    transform()->SetLocalScale({1, 1, 1});
    float o = 0, W = 0, H = 0, w = 0, h = 0;
    if (!Measure(o, W, H, w, h)) return;
    // The view is 2 * o units high, so 2 * o / H is units per pixel. With o = 5, a 1080 x 1920
    // screen and a 4 x 8 sprite, x is 5.625 / 4 = 1.41 and y is 10 / 8 = 1.25, before the margin.
    float x = (2 * o / H * W) / w;
    float y = 2 * o / h;
    if (!isPortrait) std::swap(x, y);
    transform()->SetLocalScale({x * 1.2f, y * 1.2f, 1.2f});
}

// Leaves the scale as it is. Resize returns early while the screen is unchanged, so fitting a
// sprite of another size takes UnconditionalResize.
void BGResize::SetBg(std::shared_ptr<engine::Sprite> sp) {
    if (sr) sr->sprite = std::move(sp);
}

void BGResize::Bind(engine::ComponentBinder<BGResize>& b) {
    b.Base<BackgroundBase>();
    b.Field("isPortrait", &BGResize::isPortrait);
    b.Field("isTilting", &BGResize::isTilting);
}

// ---- BGFitResize ----

void BGFitResize::Awake() {
    sr = GetComponent<engine::SpriteRenderer>();
}

void BGFitResize::LateUpdate() {
    if (ScreenChanged()) Resize();
}

void BGFitResize::Resize() {
    const float z = transform()->localScale().z;
    transform()->SetLocalScale({1, 1, z});
    float o = 0, W = 0, H = 0, w = 0, h = 0;
    if (!Measure(o, W, H, w, h)) return;
    const float a = 2 * o / h;
    const float b = 2 * o / (H - static_cast<float>(UpDown)) * (W - static_cast<float>(LeftRight)) / w;
    // The smaller factor keeps the aspect without overflowing the other direction: with no pixels
    // reserved, o = 5, a 1080 x 1920 screen and a 4 x 8 sprite, a = 1.25 wins over b = 1.41.
    const float s = std::min(a, b);
    transform()->SetLocalScale({s, s, z});
}

void BGFitResize::SetBg(std::shared_ptr<engine::Sprite> sp) {
    if (sr) sr->sprite = std::move(sp);
    // A new sprite does not trip ScreenChanged, so the fit is redone here.
    Resize();
}

void BGFitResize::Bind(engine::ComponentBinder<BGFitResize>& b) {
    b.Base<BackgroundBase>();
    b.Field("UpDown", &BGFitResize::UpDown);
    b.Field("LeftRight", &BGFitResize::LeftRight);
}
