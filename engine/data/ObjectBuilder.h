#pragma once
// Builds game objects from data files: scenes (a list of root objects) and object templates (one root).
//
// An object: {"name", "id", "tag", "layer", "active", "position", "rotation" (Euler degrees), "scale",
//             "components": [{"type": "Button", "enabled": true, "fields": {...}}], "children": [...]}
// or a template instance: {"template": "prefabs/Coin", "id", "name", "active", "position", ...,
//             "set": {"caption": "coin.label"},
//             "overrides": {"Label": {"id": "coinLabel", "components": [{"type": "Text", "fields":
//             {...}}]}}}.
// An instance's members change the copy's root: a component of a type the template's root has is changed
// in place, others are added; children are added. "overrides" change objects inside the template, each by
// its path of names below the root ("Label", "Panel/Title"), with the same members (an "id" names the
// object for the file's references). "set" gives values to the parameters the template declares beside its
// root: "parameters": {"caption": {"path": "Label", "type": "LocalText", "field": "localizationKey"}} (a
// list of such targets sets several fields at once). Parameters are applied first, then the instance's
// members, then its overrides. Fields that hold enums take the enum's value names ("alignment":
// "MiddleCenter") or numbers.
// References {"ref": "id"} name objects of the same file. Errors (unknown component or field, wrong type,
// dangling reference, an override path or parameter that names nothing, a template that contains itself
// directly, through others or through their overrides) are reported as "file:line:column: message" and
// stop the load: nothing is built.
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
    // An object's data with every template instance in it written out: the template's objects (without
    // their ids, which are the template's own) with the instance's parameters, members and overrides
    // applied as the builder applies them. For tools that read scenes as data; it reports nothing: a
    // missing template or a bad override is left as written, and building the scene reports it.
    static DataValue ExpandTemplates(const DataValue& object);
};

}  // namespace engine
