#pragma once
// A 2D image to draw: a rectangle of a texture, with a pivot and a scale (pixels per world unit). Sprites
// come from sprite atlases (assets/sprites/*.atlas), from PNG files, or from code.
//
//   auto s = Sprite::Load("sprites/ui:button");     // sprite "button" of atlas sprites/ui.atlas
//   auto h = Sprite::Load("sprites/hero");          // the whole of sprites/hero.png
//   auto t = Sprite::Create(tex, {0, 0, 4, 4}, {0.5f, 0.5f}, 100);
//   Vector3 worldSize = s->bounds().size();         // pixels / pixelsPerUnit
#include <memory>
#include <string>

#include "engine/data/Asset.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Bounds.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Sprite : public Asset {
public:
    // rect: pixels of the texture (x, y from the top-left corner); pivot: 0..1 from the bottom-left of the
    // rect; border (left, bottom, right, top, pixels): the parts a sliced image keeps unstretched.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
                                          Vector4 border = {});
    // "atlas/path:spriteName" or the resource path of a PNG; empty (one log line) when missing.
    static std::shared_ptr<Sprite> Load(const std::string& path);

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vector2 pivot() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }  // pixels
    Vector2 normalizedPivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    Vector4 border() const { return border_; }
    bool hasBorder() const { return border_.x > 0 || border_.y > 0 || border_.z > 0 || border_.w > 0; }
    // Size in world units and the local bounds around the pivot.
    Vector2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    Bounds bounds() const;

    std::string atlasName;  // the atlas it came from, if any

private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100;
    Vector4 border_;
};

// Data-file fields of type std::shared_ptr<Sprite>: "sprites/ui:button" or "sprites/hero". Defined in
// Sprite.cpp.
class DataContext;
class CopyContext;
struct DataValue;
template <typename T>
struct FieldCodec;
template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
    static void Read(std::shared_ptr<Sprite>& out, const DataValue& v, DataContext& ctx);
    static void Copy(std::shared_ptr<Sprite>& dst, const std::shared_ptr<Sprite>& src, CopyContext&) {
        dst = src;
    }
};

}  // namespace engine
