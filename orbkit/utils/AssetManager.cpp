/*
 * Hands out shared assets from a process-wide cache, filling each entry on first request, and
 * builds escaped file links. Callers get shared pointers, so an asset they hold outlives the
 * emptying of the cache.
 */
#include "orbkit/utils/AssetManager.h"

#include <bit>
#include <map>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "orbkit/utils/UriEscape.h"

namespace OrbKit::Utils {

namespace {
constexpr int kSmallTextureSize = 4;

using ColorKey = std::tuple<uint32_t, uint32_t, uint32_t, uint32_t>;

struct Caches {
    std::shared_ptr<engine::Material> _spritesDefaultMaterial;
    std::map<ColorKey, std::shared_ptr<engine::Texture2D>> _smallTextures;
};

Caches& Cache() {
    // Allocated once and never freed, so the pointer held by the reset hook stays valid; the hook
    // empties the object in place.
    static Caches* caches = [] {
        auto* c = new Caches();
        engine::Engine::AddResetHook([c] { *c = Caches(); });
        return c;
    }();
    return *caches;
}
}  // namespace

std::shared_ptr<engine::Material> AssetManager::spritesDefaultMaterial() {
    auto& cache = Cache();
    // With no engine running the result is null and nothing is stored, so a later call tries
    // again.
    if (!cache._spritesDefaultMaterial && engine::Engine::currentOrNull()) {
        auto probe = engine::GameObject::Create("AssetManager probe");
        cache._spritesDefaultMaterial = probe->AddComponent<engine::SpriteRenderer>()->sharedMaterial();
        engine::Object::Destroy(probe);
    }
    return cache._spritesDefaultMaterial;
}

std::shared_ptr<engine::Texture2D> AssetManager::GetSmallTexture(engine::Color color) {
    auto& cache = Cache();
    // Keys compare the exact bits of the channels, which gives the map a strict order even for
    // NaN; 0.0 and -0.0 get separate textures.
    const ColorKey key{std::bit_cast<uint32_t>(color.r), std::bit_cast<uint32_t>(color.g),
                       std::bit_cast<uint32_t>(color.b), std::bit_cast<uint32_t>(color.a)};
    auto& slot = cache._smallTextures[key];
    if (!slot) slot = std::make_shared<engine::Texture2D>(kSmallTextureSize, kSmallTextureSize, color);
    return slot;
}

std::string AssetManager::GetFileURL(const std::string& path) {
    // rfind with position 0 matches only at the start of the path.
    const std::string url = path.rfind("jar:file://", 0) == 0 ? path : "file://" + path;
    return EscapeUriString(url);
}

}  // namespace OrbKit::Utils
