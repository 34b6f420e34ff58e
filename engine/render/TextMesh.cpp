/*
 * Measures a block of world text by laying it out in font pixels, scaling to world units, placing
 * it by its anchor and transforming its corners. It also supplies the one default material that
 * text meshes share.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
std::shared_ptr<Material>& TextMaterial() {
    static std::shared_ptr<Material> m;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        // Registered once, on first use. The reset drops only this cached pointer, so the next
        // DefaultMaterial() call builds a new material.
        Engine::AddResetHook([] { TextMaterial().reset(); });
    }
    return m;
}
}  // namespace

std::shared_ptr<Material> TextMesh::DefaultMaterial() const {
    // This must stay a reference, since the assignment below fills the shared cache.
    auto& m = TextMaterial();
    if (!m) {
        m = std::make_shared<Material>("GUI/Text Shader");
        m->name = "Font Material";
    }
    return m;
}

Bounds TextMesh::bounds() const {
    auto f = effectiveFont();
    if (!f) return Renderer::bounds();
    TextLayoutSettings s;
    s.pixelSize = effectiveFontSize();
    s.wrap = false;
    s.lineSpacing = lineSpacing;
    TextLayout layout;
    f->Layout(text, s, layout);
    float u = unitsPerFontPixel();
    Vector3 size{layout.width * u, layout.height * u, 0};
    // Local y points up: a vertical fraction of 0 puts the block's top edge at the origin, and 1
    // lifts it by the full height so the bottom edge lies there.
    Vector3 topLeft{-size.x * HorizontalFraction(anchor), size.y * VerticalFraction(anchor), 0};
    Vector3 centre = topLeft + Vector3{size.x * 0.5f, -size.y * 0.5f, 0};
    const Transform* t = transform();
    // All four corners go in, so the box still encloses rotated text.
    Bounds world(t->TransformPoint(centre - size * 0.5f), Vector3::zero());
    world.Encapsulate(t->TransformPoint(centre + size * 0.5f));
    world.Encapsulate(t->TransformPoint(centre + Vector3{size.x * 0.5f, -size.y * 0.5f, 0}));
    world.Encapsulate(t->TransformPoint(centre + Vector3{-size.x * 0.5f, size.y * 0.5f, 0}));
    return world;
}

void TextMesh::Bind(ComponentBinder<TextMesh>& b) {
    b.Base<Renderer>();
    b.Field("text", &TextMesh::text);
    b.Field("color", &TextMesh::color);
    b.Field("fontSize", &TextMesh::fontSize);
    b.Field("characterSize", &TextMesh::characterSize);
    b.Field("lineSpacing", &TextMesh::lineSpacing);
    b.Field("anchor", &TextMesh::anchor);
    b.Field("alignment", &TextMesh::alignment);
    b.Field("font", &TextMesh::font);
}

}  // namespace engine
