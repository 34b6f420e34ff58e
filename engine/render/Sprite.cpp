/*
 * Builds sprites from a texture region and resolves sprite paths, either to an atlas entry or to a
 * resource of its own. Data-file fields go through the same Load, so they accept the same path
 * forms as code.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, Vector4 border) {
    auto s = std::make_shared<Sprite>();
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    // Sizes are divided by this, so zero or a negative value is replaced by 100.
    s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    s->border_ = border;
    return s;
}

Bounds Sprite::bounds() const {
    Vector2 sz = size();
    // The pivot is the local origin: a 2 x 1 sprite with pivot (0, 0) is centred at (1, 0.5).
    Vector2 centre{(0.5f - pivot_.x) * sz.x, (0.5f - pivot_.y) * sz.y};
    return Bounds(Vector3(centre), Vector3(sz));
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
    // The last colon splits the path, so earlier colons stay in the atlas part.
    auto colon = path.rfind(':');
    if (colon == std::string::npos) return Resources::Load<Sprite>(path);
    auto atlas = Resources::Load<SpriteAtlas>(path.substr(0, colon));
    if (!atlas) return nullptr;
    auto sprite = atlas->GetSprite(path.substr(colon + 1));
    if (!sprite)
        Log::Warning("Sprite: atlas '" + path.substr(0, colon) + "' has no sprite '" +
                     path.substr(colon + 1) + "'");
    return sprite;
}

void FieldCodec<std::shared_ptr<Sprite>>::Read(std::shared_ptr<Sprite>& out, const DataValue& v,
                                               DataContext& ctx) {
    // A null value clears the field without an error.
    if (v.IsNull()) {
        out.reset();
        return;
    }
    if (!v.IsString()) {
        ctx.Error(v, "expected a sprite path (\"sprites/ui:button\" or \"sprites/hero\")");
        return;
    }
    out = Sprite::Load(v.text);
    if (!out) ctx.Error(v, "cannot load sprite '" + v.text + "'");
}

}  // namespace engine
