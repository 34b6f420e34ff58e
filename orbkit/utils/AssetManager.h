#pragma once
// Small shared assets: the sprites' default material, 4x4 single-colour textures, and file links.
//
//   auto mat = AssetManager::spritesDefaultMaterial();
//   auto white = AssetManager::GetSmallTexture(Color::white());   // one per colour, cached
//   std::string url = AssetManager::GetFileURL("/data/level 3.json");  // "file:///data/level%203.json"
//
// The caches belong to one engine run and are emptied when the engine is torn down.
#include <memory>
#include <string>

#include "engine/math/Color.h"

namespace engine {
class Material;
class Texture2D;
}  // namespace engine

namespace OrbKit::Utils {

class AssetManager {
public:
    // The shared material of a sprite renderer (found once on a temporary object, then cached).
    static std::shared_ptr<engine::Material> spritesDefaultMaterial();
    static std::shared_ptr<engine::Texture2D> GetSmallTexture(engine::Color color);
    // "file://" + path (a "jar:file://" path stays as it is), then URI-escaped.
    static std::string GetFileURL(const std::string& path);
};

}  // namespace OrbKit::Utils
