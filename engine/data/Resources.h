#pragma once
// Loads resources by path, relative to the assets folder and without extension, and caches them.
//
//   Ref<GameObject> tpl = Resources::LoadTemplate("prefabs/InitMgr");   // prefabs/InitMgr.prefab
//   auto text = Resources::Load<TextAsset>("localization/commontext/en"); // .txt, .json, .csv or .tsv
//   auto atlas = Resources::Load<SpriteAtlas>("sprites/ui");             // once its module registered a
//   loader
//
// Templates are object trees outside every scene: they stay dormant (no Awake) and are copied with
// Instantiate. A path that leaves the assets folder ("..", absolute) is refused with one log line.
// Failures log one line and return an empty result.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Asset.h"

namespace engine {

class Resources {
public:
    using Loader =
        std::function<std::shared_ptr<void>(const std::string& fullPath, const std::string& resourcePath)>;

    template <typename T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadUntyped(std::type_index(typeid(T)), path));
    }
    static std::shared_ptr<void> LoadUntyped(std::type_index type, const std::string& path);
    static Ref<GameObject> LoadTemplate(const std::string& path);
    // While templates are being built: the chain from the template at path back to itself ("A", "B", "A")
    // when building path now would make a template contain itself; empty otherwise.
    static std::vector<std::string> TemplateCycle(const std::string& path);

    // Teaches Resources a type: the file extensions it tries, in order, and how to read one.
    template <typename T>
    static void RegisterLoader(
        std::vector<std::string> extensions,
        std::function<std::shared_ptr<T>(const std::string& fullPath, const std::string& path)> load) {
        RegisterUntyped(
            std::type_index(typeid(T)), std::move(extensions),
            [load = std::move(load)](const std::string& f, const std::string& p) -> std::shared_ptr<void> {
                return load(f, p);
            });
    }
    static void RegisterUntyped(std::type_index type, std::vector<std::string> extensions, Loader load);

    // Drops cached assets that nothing else holds.
    static void UnloadUnusedAssets();

    // The file behind a resource path with one of the extensions; empty when there is none (or the path
    // is refused).
    static std::string Locate(const std::string& path, const std::vector<std::string>& extensions);
    static std::string AssetsDir();
    static bool IsSafePath(const std::string& path);

private:
    static std::string TemplateKey(const std::string& path);
};

}  // namespace engine
