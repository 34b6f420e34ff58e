/*
 * Measures a sprite around its own pivot, then carries that box through the object's transform
 * into world space, and lists the fields open to data files.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Transform.h"

namespace engine {

Bounds SpriteRenderer::localBounds() const {
    if (!sprite) return Bounds();
    if (drawMode == SpriteDrawMode::Sliced) {
        Vector2 pivot = sprite->normalizedPivot();
        // The pivot lies at the local origin, so the centre shifts the other way: size 4 x 2 with
        // pivot (0.5, 0) gives centre (0, 1).
        return Bounds(Vector3((0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0), Vector3(size));
    }
    return sprite->bounds();
}

Bounds SpriteRenderer::bounds() const {
    Bounds local = localBounds();
    const Transform* t = transform();
    Vector3 lo = local.min(), hi = local.max();
    // Four corners are needed because under rotation either diagonal may hold the extremes.
    Bounds world(t->TransformPoint(lo), Vector3::zero());
    world.Encapsulate(t->TransformPoint({hi.x, lo.y, 0}));
    world.Encapsulate(t->TransformPoint({lo.x, hi.y, 0}));
    world.Encapsulate(t->TransformPoint({hi.x, hi.y, 0}));
    return world;
}

void SpriteRenderer::Bind(ComponentBinder<SpriteRenderer>& b) {
    b.Base<Renderer>();
    b.Field("sprite", &SpriteRenderer::sprite);
    b.Field("color", &SpriteRenderer::color);
    b.Field("flipX", &SpriteRenderer::flipX);
    b.Field("flipY", &SpriteRenderer::flipY);
    b.Field("drawMode", &SpriteRenderer::drawMode);
    b.Field("size", &SpriteRenderer::size);
}

}  // namespace engine
