/*
 * Works out where an image's sprite lies in its rectangle, which points belong to the filled part,
 * and whether a pointer position meets a pixel opaque enough to count. Raycast builds on DrawRect,
 * so hits follow the area left by the aspect fit rather than the full rectangle. The radial fills
 * share one idea: measure the angle from a starting direction the fill's way round and compare it
 * with the filled share of the full sweep.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentBinder.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {

// Degrees in [0, 360).
float Wrap360(float a) {
    // fmod keeps the sign of its input, so a negative remainder needs one more turn: -90 becomes
    // 270.
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

// How far (degrees) a direction lies from `start` going the fill's way round.
float Sweep(Vector2 v, float start, bool clockwise) {
    float ang = std::atan2(v.y, v.x) * Mathf::Rad2Deg;
    // A direction just behind start comes out near 360 instead of below zero, so a single "<="
    // against the filled angle is enough for the callers.
    return clockwise ? Wrap360(start - ang) : Wrap360(ang - start);
}

}  // namespace

Rect Image::DrawRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    auto s = activeSprite();
    if (!preserveAspect || !s || s->rect().height <= 0 || r.height <= 0 ||
        (type != Type::Simple && type != Type::Filled))
        return r;
    // Only one side shrinks, and the pivot shares out the space left over. A square sprite in a
    // 200 x 100 rectangle with pivot 0.5 gets width 100, and x moves from -100 to -50.
    float spriteRatio = s->rect().width / s->rect().height;
    float rectRatio = r.width / r.height;
    Vector2 pivot = rt->pivot();
    if (spriteRatio > rectRatio) {
        float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::SetNativeSize() {
    auto s = activeSprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    float canvasPpu = 100;
    if (Canvas* c = canvas()) canvasPpu = c->referencePixelsPerUnit;
    // A sprite with 200 pixels per unit on a canvas with 100 gives ratio 2, so 64 pixels become 32
    // units wide.
    float ratio = s->pixelsPerUnit() / (canvasPpu > 0 ? canvasPpu : 100);
    // With both anchors on one point the parent's size adds nothing, so the size delta set next is
    // the whole size.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({s->rect().width / ratio, s->rect().height / ratio});
}

bool Image::InFilledPart(Vector2 n) const {
    if (type != Type::Filled || fillAmount >= 1) return true;
    if (fillAmount <= 0) return false;
    const float f = fillAmount;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            return fillOrigin == 1 ? n.x >= 1 - f : n.x <= f;
        case FillMethod::Vertical:
            return fillOrigin == 1 ? n.y >= 1 - f : n.y <= f;
        case FillMethod::Radial360: {
            static const float starts[4] = {-90, 0, 90, 180};  // bottom, right, top, left
            float start = starts[std::clamp(fillOrigin, 0, 3)];
            // With origin 0, clockwise and a quarter filled, the sweep runs from straight down
            // towards the left. The point (0.25, 0.25) lies at -135 degrees, 45 past the start and
            // within 90, so it is shown.
            return Sweep(n - Vector2{0.5f, 0.5f}, start, fillClockwise) <= f * 360.0f;
        }
        case FillMethod::Radial180: {
            static const Vector2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float normals[4] = {90, 0, -90, 180};  // pointing into the image
            int o = std::clamp(fillOrigin, 0, 3);
            // The half turn starts along the edge holding the centre, 90 degrees off the inward
            // normal: from the bottom, clockwise starts at 180 (left) and passes over the top to
            // 0.
            float start = fillClockwise ? normals[o] + 90 : normals[o] - 90;
            return Sweep(n - centres[o], start, fillClockwise) <= f * 180.0f;
        }
        case FillMethod::Radial90: {
            static const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static const float lows[4] = {0, 270, 180, 90};
            int o = std::clamp(fillOrigin, 0, 3);
            // lows holds the smallest angle of the quadrant each corner looks into; a clockwise
            // fill starts at its other end and comes back.
            float start = fillClockwise ? lows[o] + 90 : lows[o];
            return Sweep(n - corners[o], start, fillClockwise) <= f * 90.0f;
        }
    }
    return true;
}

bool Image::Raycast(Vector2 screenPoint) const {
    if (alphaHitTestMinimumThreshold <= 0) return true;
    auto s = activeSprite();
    if (!s || !s->texture()) return true;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), screenPoint, local))
        return false;
    Rect r = DrawRect();
    if (r.width <= 0 || r.height <= 0) return false;
    float u = (local.x - r.x) / r.width, v = (local.y - r.y) / r.height;
    if (u < 0 || u > 1 || v < 0 || v > 1) return false;
    Rect sr = s->rect();
    // Scaling by width - 1 keeps u = 1 on the sprite's last column: x 32 and width 16 give column
    // 47, not 48, which would be outside the sprite.
    int px = static_cast<int>(sr.x + u * (sr.width - 1));
    int py = static_cast<int>(sr.y + (1 - v) * (sr.height - 1));  // texture rows run top-down
    return s->texture()->GetPixel(px, py).a >= alphaHitTestMinimumThreshold;
}

void Image::Bind(ComponentBinder<Image>& b) {
    b.Base<Graphic>();
    b.Field("sprite", &Image::sprite);
    b.Field("overrideSprite", &Image::overrideSprite);
    b.Field("type", &Image::type);
    b.Field("preserveAspect", &Image::preserveAspect);
    b.Field("fillCenter", &Image::fillCenter);
    b.Field("fillMethod", &Image::fillMethod);
    b.Field("fillAmount", &Image::fillAmount);
    b.Field("fillClockwise", &Image::fillClockwise);
    b.Field("fillOrigin", &Image::fillOrigin);
    b.Field("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold);
}

}  // namespace engine
