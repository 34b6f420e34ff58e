#include "engine/render/LoadedAssets.h"

#include <set>

#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace detail {
namespace {

// Never destroyed: assets held by other process-wide objects may outlive every ordinary static.
std::set<const void*>& Live(LiveAssetKind kind) {
    static auto* materials = new std::set<const void*>();
    static auto* textures = new std::set<const void*>();
    return kind == LiveAssetKind::Material ? *materials : *textures;
}

template <typename T, LiveAssetKind K>
std::vector<std::shared_ptr<T>> Collect() {
    std::vector<std::shared_ptr<T>> found;
    for (const void* entry : Live(K)) {
        // Every entry is a fully built object here: its constructor has returned.
        auto* base = static_cast<LiveAsset<T, K>*>(const_cast<void*>(entry));
        if (auto shared = static_cast<T*>(base)->weak_from_this().lock()) found.push_back(std::move(shared));
    }
    return found;
}

}  // namespace

void AddLiveAsset(LiveAssetKind kind, const void* entry) {
    Live(kind).insert(entry);
}
void RemoveLiveAsset(LiveAssetKind kind, const void* entry) {
    Live(kind).erase(entry);
}

}  // namespace detail

std::vector<std::shared_ptr<Material>> FindLoadedMaterials() {
    return detail::Collect<Material, detail::LiveAssetKind::Material>();
}

std::vector<std::shared_ptr<Texture2D>> FindLoadedTextures() {
    return detail::Collect<Texture2D, detail::LiveAssetKind::Texture>();
}

}  // namespace engine
