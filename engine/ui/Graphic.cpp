/*
 * Holds a widget's tint as a fade between two colours, worked out from the clock whenever tint()
 * is read, so nothing has to advance it per frame. SetTint and the CrossFade methods only rewrite
 * the fade state. Lookups of the rectangle and canvas go through the owning object.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
double Now(bool unscaled) {
    return unscaled ? Time::unscaledTime() : Time::timeAsDouble();
}
}  // namespace

void Graphic::Awake() {
    EnsureRectTransform(*gameObject());
}

RectTransform* Graphic::rectTransform() const {
    return AsRectTransform(transform());
}

Canvas* Graphic::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>().get();
}

Color Graphic::tint() const {
    // Zero duration means no fade is running, and keeps the division below valid.
    if (fadeDuration_ <= 0) return fadeTo_;
    float t = static_cast<float>((Now(fadeUnscaled_) - fadeStart_) / fadeDuration_);
    return t >= 1 ? fadeTo_ : Color::Lerp(fadeFrom_, fadeTo_, t);
}

void Graphic::SetTint(Color c) {
    fadeFrom_ = fadeTo_ = c;
    fadeDuration_ = 0;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Sampled before the fade fields change, so interrupting a running fade continues from its
    // current colour.
    Color now = tint();
    if (!useAlpha) target.a = now.a;
    if (duration <= 0) {
        SetTint(target);
        return;
    }
    fadeFrom_ = now;
    fadeTo_ = target;
    fadeDuration_ = duration;
    fadeUnscaled_ = ignoreTimeScale;
    // Must use the clock that tint() will read.
    fadeStart_ = Now(ignoreTimeScale);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    Color target = tint();
    target.a = alpha;
    CrossFadeColor(target, duration, ignoreTimeScale, true);
}

bool Graphic::Raycast(Vector2) const {
    return true;
}

void Graphic::Bind(ComponentBinder<Graphic>& b) {
    b.Field("color", &Graphic::color);
    b.Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace engine
