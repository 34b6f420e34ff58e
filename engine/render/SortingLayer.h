#pragma once
// Sorting layers: named bands that renderers are drawn in, back to front. "Default" always exists. The
// list comes from the deployment setting render.sorting_layers ("Background,Default,Foreground" — back to
// front); a name not in the list joins at the front the first time it is used.
//
//   renderer->SetSortingLayerName("Foreground");
//   int value = SortingLayer::GetLayerValueFromName("Foreground");   // position, back = 0
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayer {
public:
    // Unique id of a layer ("Default" is 0); a new name is added.
    static int NameToID(std::string_view name);
    static std::string IDToName(int id);
    // The drawing position of a layer (0 = drawn first).
    static int GetLayerValueFromName(std::string_view name);
    static int GetLayerValueFromID(int id);
    static const std::vector<std::string>& layers();
    // Replaces the list (back to front); "Default" is added at the front of it when missing.
    static void Define(const std::vector<std::string>& backToFront);
};

}  // namespace engine
