#pragma once
// The base of every drawn UI widget (Image, Text): a colour, whether the pointer can hit it, and the tint
// that controls (button states, toggle checkmarks) lay over it without touching its colour. A widget is
// drawn with colour x tint x the alpha of the canvas groups above it, in hierarchy order (later siblings
// and children on top).
//
//   image->color = Color(1, 0, 0, 0.5f);
//   image->raycastTarget = false;                      // the pointer passes through
//   image->CrossFadeAlpha(0, 0.2f, true);              // tint alpha to 0 over 0.2 s of real time
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

template <typename T>
class ComponentBinder;
class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Graphic() : Component(ComponentKind::Graphic) {}
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) this widget's object; none outside a canvas.
    Canvas* canvas() const;

    // The tint (the canvas renderer's colour), fading towards the last target.
    Color tint() const;
    void SetTint(Color c);
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    // After the event system found the point inside this widget's rectangle: whether it counts as a hit
    // (an image can ignore its transparent pixels).
    virtual bool Raycast(Vector2 screenPoint) const;
    // Whether it paints every point of its rectangle in its own colour (x tint x group alpha) and catches
    // the pointer all over it (a plain-colour image): what the UI walk may treat as covering what is under
    // it.
    virtual bool paintsPlainRectangle() const { return false; }

    // Position in its canvas's drawing order as of the last UI walk that reached it (-1 before any did;
    // what lies under a full-screen cover is not walked and keeps its last position).
    int depth() const { return depth_; }
    void SetDepth(int d) { depth_ = d; }

    void Awake() override;
    static void Bind(ComponentBinder<Graphic>& b);

private:
    Color fadeFrom_ = Color::white(), fadeTo_ = Color::white();
    double fadeStart_ = 0;
    float fadeDuration_ = 0;
    bool fadeUnscaled_ = true;
    int depth_ = -1;
};

}  // namespace engine
