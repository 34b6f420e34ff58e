/*
 * Finds asset files under the current engine's assets folder and turns them into shared objects,
 * kept in one process-wide cache. Load passes its type to LoadUntyped, which picks the registered
 * loader, has Locate try that loader's extensions and stores what comes back. LoadTemplate does
 * the same for object trees through ObjectBuilder, and notes the template under construction so
 * that TemplateCycle can spot a loop from inside a nested build. A type's loader has to be
 * registered before its first load; the one for TextAsset is set up here.
 */
#include "engine/data/Resources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/DataParser.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/files/SafeFile.h"

namespace engine {

namespace {

struct LoaderEntry {
    std::vector<std::string> extensions;
    Resources::Loader load;
};

struct Cache {
    std::unordered_map<std::type_index, LoaderEntry> loaders;
    // Keyed by type as well as path: the stored pointer is untyped, and Load casts it back to the
    // requested type without a check.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> assets;
    std::map<std::string, Ref<GameObject>> templates;
    // Templates being built right now, outermost first: a template that names one of them contains itself.
    std::vector<std::string> building;
    bool hooked = false;
};

Cache& C() {
    static Cache c;
    if (!c.hooked) {
        // Set before registering, so the hook is added once per process. The hook leaves the
        // loaders alone, so registrations outlast an engine run.
        c.hooked = true;
        // Cached assets belong to one engine run; the next engine starts with an empty cache.
        Engine::AddResetHook([] {
            C().assets.clear();
            C().templates.clear();
            C().building.clear();
        });
        // The empty extension comes last: it serves a path that already spells out its own ending,
        // once the listed ones have failed.
        c.loaders[std::type_index(typeid(TextAsset))] = {
            {".txt", ".json", ".csv", ".tsv", ".bytes", ""},
            [](const std::string& full, const std::string& path) -> std::shared_ptr<void> {
                std::string why;
                std::optional<std::string> text = SafeFile::ReadText(full, DataParser::kMaxFileBytes, &why);
                if (!text) {
                    Log::Warning("Resources: " + why);
                    return nullptr;
                }
                auto t = std::make_shared<TextAsset>();
                t->name = path;
                t->text = std::move(*text);
                return t;
            }};
    }
    return c;
}

}  // namespace

std::string Resources::AssetsDir() {
    Engine* e = Engine::currentOrNull();
    return e ? e->config().assetsDir : std::string();
}

bool Resources::IsSafePath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    std::filesystem::path p(path);
    // Compares whole parts: "a/../b" is refused although it would stay inside the folder, while
    // "v1..2" passes.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

std::string Resources::Locate(const std::string& path, const std::vector<std::string>& extensions) {
    if (!IsSafePath(path)) {
        Log::Error("Resources: refused path '" + path + "'");
        return {};
    }
    std::string base = AssetsDir() + "/" + path;
    for (const auto& ext : extensions) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(base + ext, ec)) return base + ext;
    }
    return {};
}

void Resources::RegisterUntyped(std::type_index type, std::vector<std::string> extensions, Loader load) {
    C().loaders[type] = {std::move(extensions), std::move(load)};
}

std::shared_ptr<void> Resources::LoadUntyped(std::type_index type, const std::string& path) {
    Cache& c = C();
    auto key = std::make_pair(type, path);
    if (auto it = c.assets.find(key); it != c.assets.end()) return it->second;
    auto loader = c.loaders.find(type);
    if (loader == c.loaders.end()) {
        Log::Error("Resources: no loader for the type of '" + path + "'");
        return nullptr;
    }
    std::string full = Locate(path, loader->second.extensions);
    if (full.empty()) {
        Log::Warning("Resources: no resource at '" + path + "'");
        return nullptr;
    }
    auto asset = loader->second.load(full, path);
    // Failures are not cached, so the next call for the same path tries the file again.
    if (asset) c.assets[key] = asset;
    return asset;
}

Ref<GameObject> Resources::LoadTemplate(const std::string& path) {
    Cache& c = C();
    if (auto it = c.templates.find(path); it != c.templates.end() && it->second) return it->second;
    std::string full = Locate(path, {".prefab"});
    if (full.empty()) {
        Log::Warning("Resources: no template at '" + path + "'");
        return {};
    }
    // Pushed before the build and popped after it, so that templates loaded during the build see
    // this one as an ancestor.
    c.building.push_back(TemplateKey(path));
    Ref<GameObject> t = ObjectBuilder::BuildTemplate(full, path + ".prefab");
    c.building.pop_back();
    if (t) c.templates[path] = t;
    return t;
}

std::string Resources::TemplateKey(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().generic_string();
}

std::vector<std::string> Resources::TemplateCycle(const std::string& path) {
    const auto& building = C().building;
    auto first = std::find(building.begin(), building.end(), TemplateKey(path));
    if (first == building.end()) return {};
    // With A, B and C being built, asking for B gives B, C, B: the chain starts at the first
    // match, not at the outermost template.
    std::vector<std::string> cycle(first, building.end());
    cycle.push_back(TemplateKey(path));
    return cycle;
}

void Resources::UnloadUnusedAssets() {
    auto& assets = C().assets;
    for (auto it = assets.begin(); it != assets.end();) {
        // A count of 1 means that the cache is the sole owner. It is a single pass: an asset freed
        // by dropping a later entry stays until the next call. Templates are not touched.
        if (it->second.use_count() == 1)
            it = assets.erase(it);
        else
            ++it;
    }
}

}  // namespace engine
