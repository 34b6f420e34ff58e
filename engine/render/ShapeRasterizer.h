#pragma once
// Draws simple shapes into textures, anti-aliased, so that the game's art can be described in data files
// instead of binary images: rectangles, rounded rectangles, circles (ellipses in a non-square box),
// capsules and polygons, each with a fill colour and an optional outline drawn inside the edge.
//
//   Shape s;
//   s.kind = ShapeKind::RoundedRect;
//   s.width = 200, s.height = 72, s.radius = 18;
//   s.fill = Color(0.2f, 0.5f, 0.9f);  s.outline = Color::white();  s.outlineWidth = 3;
//   std::shared_ptr<Texture2D> tex = RasterizeShape(s);
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"

namespace engine {

enum class ShapeKind { Rect, RoundedRect, Circle, Capsule, Polygon };

struct Shape {
    ShapeKind kind = ShapeKind::Rect;
    int width = 32, height = 32;  // pixels
    float radius = 0;             // corner radius of a rounded rectangle
    std::vector<Vector2> points;  // polygon corners in pixels, origin bottom-left, y up
    Color fill = Color::white();
    Color outline = Color::clear();
    float outlineWidth = 0;
};

// Sides are clamped to 1..4096 pixels.
std::shared_ptr<Texture2D> RasterizeShape(const Shape& shape);

// Signed distance in pixels from p to the shape's edge (negative inside); what the rasteriser samples.
float ShapeDistance(const Shape& shape, Vector2 p);

}  // namespace engine
