#pragma once
// Layers 0..31 (GameObject::layer) and masks of them. Named layers: 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water", 5 "UI"; a game names its own with SetLayerName at start-up.
//
//   int enemies = LayerMask::NameToLayer("Enemy");          // -1 when no layer has that name
//   int mask = LayerMask::GetMask({"Default", "Enemy"});
//   Physics::Raycast(origin, dir, hit, 100, mask);
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr int kLayerCount = 32;
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);  // "" for an unnamed or out-of-range layer
    static int GetMask(std::initializer_list<std::string_view> names);
    static void SetLayerName(int layer, std::string name);
    static bool Contains(int mask, int layer) {
        return layer >= 0 && layer < kLayerCount && ((mask >> layer) & 1);
    }
};

}  // namespace engine
