#pragma once
// Draws a sprite in the world at its object's transform, tinted by a colour.
//
//   auto sr = obj->AddComponent<SpriteRenderer>();
//   sr->sprite = Sprite::Load("sprites/ui:knob");
//   sr->color = Color(1, 1, 1, 0.5f);
//   sr->SetSortingOrder(3);
//
// Data fields: "sprite" ("sprites/ui:knob"), "color", "flipX", "flipY", "drawMode" (0 simple, 1 sliced),
// "size" (world size of a sliced sprite), and the Renderer fields.
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false, flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{1, 1};  // world units, for sliced drawing

    Bounds bounds() const override;
    // Local-space bounds (before the transform): the sprite's, or the sliced size around the pivot.
    Bounds localBounds() const;

    static void Bind(ComponentBinder<SpriteRenderer>& b);

protected:
    std::shared_ptr<Material> DefaultMaterial() const override { return Material::SpritesDefault(); }
};

}  // namespace engine
