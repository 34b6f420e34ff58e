#pragma once
// Builds game objects from data files: scenes (a list of root objects) and object templates (one root).
//
// An object: {"name", "id", "tag", "layer", "active", "position", "rotation" (Euler degrees), "scale",
//             "components": [{"type": "Button", "enabled": true, "fields": {...}}], "children": [...]}
// or a template instance: {"template": "prefabs/Coin", "id", "name", "active", "position", ...}.
// References {"ref": "id"} name objects of the same file. Errors (unknown component or field, wrong type,
// dangling reference, a template that contains itself directly or through others) are reported as
// "file:line:column: message" and stop the load: nothing is built.
#include <string>
#include <vector>

#include "engine/core/DataValue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

class ObjectBuilder {
public:
    // Builds every object of a scene file into scene (activated in file order). False on any error; the
    // errors are logged and kept in errors.
    static bool BuildScene(const std::string& file, const std::string& origin, Scene& scene,
                           std::vector<std::string>* errors = nullptr);
    static bool BuildSceneFromText(const std::string& text, const std::string& origin, Scene& scene,
                                   std::vector<std::string>* errors = nullptr);
    // Reads a scene file as BuildScene does, but builds its objects dormant, outside every scene (nothing
    // wakes, nothing runs), and tears them down again: proves that the scene would load. False on any error.
    static bool CheckScene(const std::string& file, const std::string& origin,
                           std::vector<std::string>* errors = nullptr);
    // A template: a detached, dormant object tree; empty on error.
    static Ref<GameObject> BuildTemplate(const std::string& file, const std::string& origin,
                                         std::vector<std::string>* errors = nullptr);
    static Ref<GameObject> BuildTemplateFromText(const std::string& text, const std::string& origin,
                                                 std::vector<std::string>* errors = nullptr);
};

}  // namespace engine
