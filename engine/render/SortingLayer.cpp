/*
 * Keeps two lists of layer names: one in drawing order, and one whose index is the layer's id. L()
 * rebuilds both from the deployment setting when the current engine changes, and the other methods
 * reach the lists through it. Within a run ids are only appended, so Define can reorder layers
 * without changing an id already handed out, while the drawing position is searched for on each
 * request.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Config.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

struct Layers {
    std::vector<std::string> order;  // back to front
    std::vector<std::string> ids;    // id -> name; ids stay stable when names are added
    Engine* configuredFor = nullptr;
    bool hooked = false;
};

Layers& L() {
    static Layers l;
    if (!l.hooked) {
        l.hooked = true;
        // Forgetting the engine forces a reread even if the next one is allocated at the same
        // address.
        Engine::AddResetHook([] { L().configuredFor = nullptr; });
    }
    // Read the deployment list once per engine run.
    Engine* e = Engine::currentOrNull();
    if (l.configuredFor != e || l.order.empty()) {
        l.configuredFor = e;
        std::vector<std::string> names;
        std::string list = e ? e->deployment().String("render.sorting_layers") : std::string();
        std::stringstream ss(list);
        std::string item;
        while (std::getline(ss, item, ',')) {
            auto b = item.find_first_not_of(" \t"), en = item.find_last_not_of(" \t");
            if (b != std::string::npos) names.push_back(item.substr(b, en - b + 1));
        }
        l.order.clear();
        // "Default" is seeded first so its id is 0 wherever it stands in the list.
        // "Background,Default,Foreground" gives positions 0, 1, 2 but ids 1, 0, 2.
        l.ids = {"Default"};
        if (std::find(names.begin(), names.end(), "Default") == names.end())
            names.insert(names.begin(), "Default");
        for (auto& n : names) {
            if (std::find(l.order.begin(), l.order.end(), n) != l.order.end()) continue;
            l.order.push_back(n);
            if (std::find(l.ids.begin(), l.ids.end(), n) == l.ids.end()) l.ids.push_back(n);
        }
    }
    return l;
}

}  // namespace

int SortingLayer::NameToID(std::string_view name) {
    Layers& l = L();
    auto it = std::find(l.ids.begin(), l.ids.end(), name);
    if (it != l.ids.end()) return static_cast<int>(it - l.ids.begin());
    // An empty name is never added; it maps to "Default".
    if (name.empty()) return 0;
    l.ids.emplace_back(name);
    // The end of order is the front, so a new name draws over the layers known so far.
    l.order.emplace_back(name);
    return static_cast<int>(l.ids.size()) - 1;
}

std::string SortingLayer::IDToName(int id) {
    Layers& l = L();
    return id >= 0 && id < static_cast<int>(l.ids.size()) ? l.ids[static_cast<size_t>(id)] : std::string();
}

int SortingLayer::GetLayerValueFromID(int id) {
    Layers& l = L();
    if (id < 0 || id >= static_cast<int>(l.ids.size())) return 0;
    auto it = std::find(l.order.begin(), l.order.end(), l.ids[static_cast<size_t>(id)]);
    // A name that Define left out of order yields order.size(), one past the last position.
    return static_cast<int>(it - l.order.begin());
}

int SortingLayer::GetLayerValueFromName(std::string_view name) {
    return GetLayerValueFromID(NameToID(name));
}

const std::vector<std::string>& SortingLayer::layers() {
    return L().order;
}

void SortingLayer::Define(const std::vector<std::string>& backToFront) {
    Layers& l = L();
    l.order.clear();
    std::vector<std::string> names = backToFront;
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    for (auto& n : names) {
        // The first occurrence of a repeated name sets its position.
        if (n.empty() || std::find(l.order.begin(), l.order.end(), n) != l.order.end()) continue;
        l.order.push_back(n);
        if (std::find(l.ids.begin(), l.ids.end(), n) == l.ids.end()) l.ids.push_back(n);
    }
}

}  // namespace engine
