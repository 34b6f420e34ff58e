#pragma once
// The lookup of every material and texture alive in the process, for clean-up steps that go over what is
// loaded (the memory-clearing scene of the game). Only objects owned by a std::shared_ptr are found (every
// loader and renderer makes them so); the result holds them until it is dropped.
//
//   auto materials = engine::FindLoadedMaterials();   // every live material
//   materials.clear();                                // this step's references dropped
#include <memory>
#include <vector>

namespace engine {

class Material;
class Texture2D;

std::vector<std::shared_ptr<Material>> FindLoadedMaterials();
std::vector<std::shared_ptr<Texture2D>> FindLoadedTextures();

namespace detail {

enum class LiveAssetKind { Material, Texture };
void AddLiveAsset(LiveAssetKind kind, const void* entry);
void RemoveLiveAsset(LiveAssetKind kind, const void* entry);

// A base of Material and Texture2D that keeps each object (copies included) in the process-wide list
// while it lives.
template <typename T, LiveAssetKind K>
class LiveAsset : public std::enable_shared_from_this<T> {
protected:
    LiveAsset() { AddLiveAsset(K, this); }
    LiveAsset(const LiveAsset& other) : std::enable_shared_from_this<T>(other) { AddLiveAsset(K, this); }
    LiveAsset& operator=(const LiveAsset&) { return *this; }
    ~LiveAsset() { RemoveLiveAsset(K, this); }
};

}  // namespace detail
}  // namespace engine
