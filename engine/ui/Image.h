#pragma once
// A UI widget that draws a sprite (or a plain rectangle of its colour without one) over its rectangle:
// stretched (simple, optionally keeping the sprite's aspect), sliced by the sprite's border (corners kept,
// edges and centre stretched), tiled, or filled (only a part shown: horizontally, vertically or radially,
// by fillAmount 0..1).
//
//   auto img = obj->AddComponent<Image>();
//   img->sprite = Sprite::Load("sprites/ui:button");
//   img->type = Image::Type::Sliced;
//   img->type = Image::Type::Filled;  img->fillMethod = Image::FillMethod::Radial360;  img->fillAmount =
//   0.25f;
//
// fillOrigin: Horizontal 0 left / 1 right; Vertical 0 bottom / 1 top; Radial90 0 bottom-left,
// 1 top-left, 2 top-right, 3 bottom-right; Radial180 0 bottom, 1 left, 2 top, 3 right; Radial360 0 bottom,
// 1 right, 2 top, 3 left.
#include <memory>

#include "engine/math/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<Sprite> overrideSprite;  // shown instead of sprite when set
    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    bool fillClockwise = true;
    int fillOrigin = 0;
    // Pixels with a lower alpha do not catch the pointer (0: the whole rectangle does).
    float alphaHitTestMinimumThreshold = 0;

    std::shared_ptr<Sprite> activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
    // The part of the local rectangle the sprite covers (smaller than the rectangle with preserveAspect).
    Rect DrawRect() const;
    // Sizes the rectangle to the sprite's pixels (divided by the canvas's pixels-per-unit ratio).
    void SetNativeSize();
    // Whether a point of the local rectangle (0..1 across it) is inside the filled part.
    bool InFilledPart(Vector2 normalized) const;

    bool Raycast(Vector2 screenPoint) const override;
    // No sprite (so no transparent texels) and not filled: the whole rectangle in the image's colour.
    bool paintsPlainRectangle() const override { return !activeSprite() && type != Type::Filled; }
    static void Bind(ComponentBinder<Image>& b);
};

}  // namespace engine
