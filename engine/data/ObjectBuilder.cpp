/*
 * Builds game objects from parsed scene and template documents. Each entry point parses its input
 * and gives the tree to one Build, which walks it recursively, creates detached objects and fills
 * their components; field readers call back into the same Build to report errors, queue object
 * references or read linked files. References are resolved after the walk, since they may name
 * objects that come later. Most mistakes are collected and the walk goes on, so one run can report
 * several. If there is any error the objects are torn down, and a scene receives its roots only
 * when there is none.
 */
#include "engine/data/ObjectBuilder.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

#include "engine/core/ComponentBinder.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/DataParser.h"
#include "engine/data/Resources.h"

namespace engine {

namespace {

// The state of building one document. The order of calls is Object for each root, then
// DeclareParameters for a template, then ResolveAll, and only then the look at errors, because
// resolving can add some. On failure the caller must call Discard; nothing here does it on
// destruction.
class Build final : public DataContext {
public:
    explicit Build(std::string origin) : origin_(std::move(origin)) {}

    void Error(const DataValue& at, const std::string& message) override { ErrorIn(origin_, at, message); }
    // The reference is copied along with the current origin, because the linked file it came from
    // may be closed by the time ResolveAll runs. Whatever assign writes to must still exist then.
    // For an id nobody declared, assign is not called.
    void ResolveObject(const DataValue& reference, std::function<void(GameObject*)> assign) override {
        pending_.push_back({reference, origin_, std::move(assign)});
    }
    // Returns true once the file was parsed and handed to read; mistakes found by read go into
    // errors and do not change the result.
    bool ReadLinked(const DataValue& at, const std::string& path, const std::string& extension,
                    const std::function<void(const DataValue&)>& read) override {
        const std::string file = Resources::Locate(path, {extension});
        if (file.empty()) {
            Error(at, "cannot find '" + path + extension + "'");
            return false;
        }
        const std::string origin = path + extension;
        // Looks through the files still open, not those already finished: A linking to B linking
        // to A is refused, while linking to B twice in a row is allowed.
        for (const std::string& open : linked_)
            if (open == origin) {
                Error(at, "'" + origin + "' refers to itself");
                return false;
            }
        std::string error;
        auto doc = DataParser::ParseFile(file, origin, error);
        if (!doc) {
            // Added as it is, because the parser's message already begins with the origin.
            errors.push_back(error);
            return false;
        }
        // Errors and references met inside the file are its own; the ids stay those of the outer file.
        linked_.push_back(origin);
        std::string outer = std::exchange(origin_, origin);
        // The document is gone after this call, so read must copy what it wants to keep.
        read(*doc);
        origin_ = std::move(outer);
        linked_.pop_back();
        return true;
    }
    std::shared_ptr<void> LoadAsset(std::type_index type, const DataValue& at,
                                    const std::string& path) override {
        auto asset = Resources::LoadUntyped(type, path);
        if (!asset) Error(at, "cannot load resource '" + path + "'");
        return asset;
    }

    // Builds the object and everything below it, under parent or as a root when parent is null.
    // Returns null when no object could be made, with the reason already in errors. The other
    // mistakes leave a usable pointer so that the walk can continue.
    GameObject* Object(const DataValue& v, Transform* parent) {
        if (!v.IsObject()) {
            Error(v, "expected an object");
            return nullptr;
        }
        const DataValue* tpl = v.Get("template");
        static const char* known[] = {"name",     "id",        "tag",   "layer",      "active",
                                      "position", "rotation",  "scale", "components", "children",
                                      "template", "overrides", "set"};
        // A misspelt member is reported at its own place instead of being ignored. "set" and
        // "overrides" are known names but make sense only over a template, hence their separate
        // message.
        for (const auto& [key, value] : v.members) {
            bool ok = false;
            for (const char* k : known) ok = ok || key == k;
            if (!ok)
                Error(value, "unknown object member '" + key + "'");
            else if (!tpl && (key == "overrides" || key == "set"))
                Error(value, "'" + key + "' belongs to a template instance (one with \"template\")");
        }
        if (!tpl) {
            Ref<GameObject> created = GameObject::CreateDetached("GameObject", parent);
            // Recorded before the members are read, so Discard can reach the object even if
            // something below it fails.
            made.push_back(created);
            Members(*created, v, false);
            return created.get();
        }
        if (!tpl->IsString()) {
            Error(*tpl, "expected a template path");
            return nullptr;
        }
        // Asked before loading, so a template found to contain itself is not loaded here. The
        // steps are joined for the message: A, B, A reads "A -> B -> A".
        if (auto cycle = Resources::TemplateCycle(tpl->text); !cycle.empty()) {
            std::string chain;
            for (const auto& step : cycle) chain += (chain.empty() ? "" : " -> ") + step;
            Error(*tpl, "template '" + tpl->text + "' contains itself (" + chain + ")");
            return nullptr;
        }
        Ref<GameObject> original = Resources::LoadTemplate(tpl->text);
        if (!original) {
            Error(*tpl, "cannot load template '" + tpl->text + "'");
            return nullptr;
        }
        // All changes of this instance go to the copy; the original stays as it is for the next
        // instance.
        Ref<GameObject> copy = CopyDetached(*original);
        GameObject* g = copy.get();
        made.push_back(copy);
        // Keeps the local values: a template root at (1, 0, 0) put under a parent at (5, 0, 0)
        // stays at local (1, 0, 0). Keeping the world position would rewrite the local one to fit
        // the parent.
        if (parent) g->transform()->SetParent(parent, false);
        // Parameters first: the instance's own members and its overrides are the more specific.
        if (const DataValue* set = v.Get("set")) SetParameters(*g, *set, tpl->text);
        Members(*g, v, true);
        if (const DataValue* overrides = v.Get("overrides")) {
            if (!overrides->IsObject()) {
                Error(*overrides, "expected an object of overrides: {\"path/in/template\": {...}}");
            } else {
                // Patches run in file order, and each path is looked up just before its patch. An
                // earlier patch that renames an object therefore changes what later paths find.
                // Children added by the instance itself are already there and can be reached too.
                for (const auto& [path, patch] : overrides->members) {
                    GameObject* target = Find(*g, path);
                    if (!target) {
                        Error(patch, path.empty()
                                         ? "an override needs a path below the root (the instance's "
                                           "own members change the root)"
                                         : "no object '" + path + "' in template '" + tpl->text + "'");
                        continue;
                    }
                    Patch(*target, patch);
                }
            }
        }
        return g;
    }

    // The members of an object (or of a template instance, over its copied template) other than the template.
    void Members(GameObject& g, const DataValue& v, bool instance) {
        // Writes only the members that v has, so a template instance keeps the template's values
        // for the rest. Shared by new objects, instances and overrides; instance tells whether
        // components may be matched to existing ones.
        std::string text;
        if (const DataValue* name = v.Get("name")) detail::ReadString(text, *name, *this), g.SetName(text);
        if (const DataValue* tag = v.Get("tag")) detail::ReadString(text, *tag, *this), g.SetTag(text);
        if (const DataValue* layer = v.Get("layer")) {
            int l = 0;
            FieldCodec<int>::Read(l, *layer, *this);
            g.SetLayer(l);
        }
        if (const DataValue* active = v.Get("active")) {
            bool a = true;
            detail::ReadBool(a, *active, *this);
            g.SetActive(a);
        }
        // Ids belong to the whole document, and the first object to claim one keeps it. Ids
        // written inside a template's own file are not entered here, since an instance is a copy
        // and that file is not read by this walk. An override can give such an inner object an id
        // of its own.
        if (const DataValue* id = v.Get("id")) {
            if (!id->IsString())
                Error(*id, "expected an id string");
            else if (!ids_.emplace(id->text, &g).second)
                Error(*id, "id '" + id->text + "' given twice");
        }
        Transform* t = g.transform();
        if (const DataValue* p = v.Get("position")) {
            // Starts from the present value, so anything the codec does not write stays as it was.
            // Rotation and scale below work the same way.
            Vector3 pos = t->localPosition();
            FieldCodec<Vector3>::Read(pos, *p, *this);
            t->SetLocalPosition(pos);
        }
        if (const DataValue* r = v.Get("rotation")) {
            Quaternion q = t->localRotation();
            FieldCodec<Quaternion>::Read(q, *r, *this);
            t->SetLocalRotation(q);
        }
        if (const DataValue* s = v.Get("scale")) {
            Vector3 sc = t->localScale();
            FieldCodec<Vector3>::Read(sc, *s, *this);
            t->SetLocalScale(sc);
        }
        if (const DataValue* comps = v.Get("components")) {
            if (!comps->IsArray())
                Error(*comps, "expected an array of components");
            else
                for (const DataValue& c : comps->items) Component(g, c, instance);
        }
        // Adds new children after those a template brought along. To change an existing child, an
        // instance uses "overrides" instead.
        if (const DataValue* children = v.Get("children")) {
            if (!children->IsArray())
                Error(*children, "expected an array of objects");
            else
                for (const DataValue& c : children->items) Object(c, g.transform());
        }
    }

    // An override of an object inside a template instance: the members an object has, but no template.
    void Patch(GameObject& target, const DataValue& patch) {
        if (!patch.IsObject()) {
            Error(patch, "expected an object of changes");
            return;
        }
        // Without "template", "set" and "overrides": an override changes an object that exists and
        // cannot turn it into an instance.
        static const char* known[] = {"name",     "id",    "tag",        "layer",    "active",
                                      "position", "scale", "components", "children", "rotation"};
        for (const auto& [key, value] : patch.members) {
            bool ok = false;
            for (const char* k : known) ok = ok || key == k;
            if (!ok) Error(value, "unknown override member '" + key + "'");
        }
        Members(target, patch, true);
    }

    // The object at a path of names below root ("Label", "Video/Mark"); the first child of each name.
    static GameObject* Find(GameObject& root, const std::string& path) {
        // For "Video/Mark" the first round takes "Video" and moves start to 6, the second takes
        // "Mark" and moves it to 11, past the length of 10, which ends the loop. A missing step
        // makes at null and ends it early.
        GameObject* at = &root;
        size_t start = 0;
        while (at && start <= path.size()) {
            const size_t slash = std::min(path.find('/', start), path.size());
            const std::string name = path.substr(start, slash - start);
            GameObject* next = nullptr;
            for (Transform* child : at->transform()->children())
                if (child->gameObject()->name() == name) {
                    next = child->gameObject();
                    break;
                }
            at = next;
            start = slash + 1;
        }
        // An empty path gives null, not the root. Callers that accept the root, such as
        // SetParameters and Target, test for the empty path themselves.
        return path.empty() ? nullptr : at;
    }

    // "set": values for the parameters the template declares.
    void SetParameters(GameObject& g, const DataValue& set, const std::string& templatePath) {
        if (!set.IsObject()) {
            Error(set, "expected an object of parameter values");
            return;
        }
        const TemplateParameters* declared = ParametersOf(templatePath);
        for (const auto& [name, value] : set.members) {
            // Without a declaration the iterator is only a placeholder; the test below checks
            // declared first and so never compares it.
            auto it = declared ? declared->find(name) : TemplateParameters::const_iterator();
            if (!declared || it == declared->end()) {
                std::string names;
                if (declared)
                    for (const auto& [n, targets] : *declared) names += (names.empty() ? "" : ", ") + n;
                Error(value, "template '" + templatePath + "' has no parameter '" + name + "'" +
                                 (names.empty() ? " (it declares none)" : " (it has: " + names + ")"));
                continue;
            }
            // One parameter may feed several targets, and each gets the same value. A target that
            // is missing is reported and the others are still set.
            for (const ParameterTarget& target : it->second) {
                GameObject* object = target.path.empty() ? &g : Find(g, target.path);
                // Inside this class the plain name Component means the method below, so the type
                // has to be written with its namespace.
                engine::Component* c = object ? FindComponent(*object, *target.type) : nullptr;
                // The template was checked when it was built; only a change made by this instance (an
                // override renaming an object, say) could leave a target missing.
                if (!c) {
                    Error(value, "parameter '" + name + "' finds no " + target.type->name + " at '" +
                                     target.path + "' in template '" + templatePath + "'");
                    continue;
                }
                target.field->Read(c, value, *this);
            }
        }
    }

    // Compares the exact run-time type, so a component of a derived class is not found under its
    // base's type.
    static engine::Component* FindComponent(GameObject& g, const ComponentType& type) {
        for (engine::Component* existing : g.components())
            if (std::type_index(typeid(*existing)) == type.type) return existing;
        return nullptr;
    }

    // Adds the component or finds the one to change, then applies "enabled" and the fields.
    // Without a usable type nothing is added; an unknown field is reported and skipped.
    void Component(GameObject& g, const DataValue& v, bool overriding) {
        const DataValue* typeName = v.IsObject() ? v.Get("type") : nullptr;
        if (!typeName || !typeName->IsString()) {
            Error(v, "a component needs a \"type\"");
            return;
        }
        const ComponentType* type = ComponentTypes::Find(typeName->text);
        // A type registered without a way to add it is treated like an unknown one, which also
        // guarantees that add can be called below.
        if (!type || !type->add) {
            Error(*typeName, "unknown component '" + typeName->text + "'");
            return;
        }
        for (const auto& [key, value] : v.members)
            if (key != "type" && key != "fields" && key != "enabled")
                Error(value, "unknown component member '" + key + "'");
        // A template instance may already carry this component: its fields are then overridden in place.
        engine::Component* c = nullptr;
        for (engine::Component* existing : g.components())
            if (std::type_index(typeid(*existing)) == type->type &&
                (type->type == typeid(Transform) || overriding))
                c = existing;
        if (!c) c = type->add(g);
        if (const DataValue* enabled = v.Get("enabled")) {
            bool e = true;
            detail::ReadBool(e, *enabled, *this);
            c->SetEnabled(e);
        }
        if (const DataValue* fields = v.Get("fields")) {
            if (!fields->IsObject()) {
                Error(*fields, "expected an object of fields");
                return;
            }
            for (const auto& [key, value] : fields->members) {
                const FieldInfo* f = type->FindField(key);
                if (!f) {
                    Error(value, "unknown field '" + key + "' of " + type->name);
                    continue;
                }
                // Passing this Build lets the field's reader report errors, queue references and
                // open linked files in the same document.
                f->Read(c, value, *this);
            }
        }
    }

    // A template file's "parameters": {"caption": {"path": "Label", "type": "LocalText", "field":
    // "localizationKey"}, ...}; a parameter may also name a list of such targets. Checked against the built
    // root; kept for the template's instances.
    void DeclareParameters(GameObject& root, const DataValue& declared, const std::string& templatePath) {
        if (!declared.IsObject()) {
            Error(declared, "expected an object of parameters");
            return;
        }
        TemplateParameters parameters;
        for (const auto& [name, declaration] : declared.members) {
            std::vector<ParameterTarget> targets;
            // A single target is treated as a list of one, so both forms share the loop.
            const bool many = declaration.IsArray();
            const size_t count = many ? declaration.items.size() : 1;
            for (size_t i = 0; i < count; ++i) {
                const DataValue& t = many ? declaration.items[i] : declaration;
                // A bad target is left out, but its error makes the template build fail in the
                // end.
                if (auto target = Target(root, t)) targets.push_back(*target);
            }
            parameters[name] = std::move(targets);
        }
        // Replaces the entry of an earlier build of the same template, so later instances see the
        // new declaration.
        Parameters()[templatePath] = std::move(parameters);
    }

    std::vector<std::string> errors;
    std::vector<Ref<GameObject>> made;

private:
    // Where a parameter's value goes. Type and field point into the registered component types and
    // are kept between builds, so those registrations must stay in place.
    struct ParameterTarget {
        std::string path;  // below the template's root; empty for the root
        const ComponentType* type = nullptr;
        const FieldInfo* field = nullptr;
    };
    using TemplateParameters = std::map<std::string, std::vector<ParameterTarget>>;

    // The parameters of the templates built in this engine run, by template path.
    static std::map<std::string, TemplateParameters>& Parameters() {
        return EngineLocal<std::map<std::string, TemplateParameters>, ParameterTarget>();
    }
    // Null when nothing was declared under that path. The pointer survives other templates being
    // added, because a std::map does not move its entries.
    static const TemplateParameters* ParametersOf(const std::string& templatePath) {
        auto it = Parameters().find(templatePath);
        return it == Parameters().end() ? nullptr : &it->second;
    }

    // Checks one target against the built root, so that a wrong path, type or field is reported in
    // the template's own file and not at each instance.
    std::optional<ParameterTarget> Target(GameObject& root, const DataValue& t) {
        if (!t.IsObject()) {
            Error(t, "expected a parameter target {\"path\", \"type\", \"field\"}");
            return std::nullopt;
        }
        for (const auto& [key, value] : t.members)
            if (key != "path" && key != "type" && key != "field")
                Error(value, "unknown parameter member '" + key + "'");
        ParameterTarget target;
        const DataValue* path = t.Get("path");
        const DataValue* type = t.Get("type");
        const DataValue* field = t.Get("field");
        if (path) detail::ReadString(target.path, *path, *this);
        if (!type || !type->IsString() || !field || !field->IsString()) {
            Error(t, "a parameter target needs a \"type\" and a \"field\"");
            return std::nullopt;
        }
        GameObject* object = target.path.empty() ? &root : Find(root, target.path);
        if (!object) {
            // Path cannot be null here: without it target.path is empty and object is the root.
            Error(*path, "no object '" + target.path + "' in this template");
            return std::nullopt;
        }
        target.type = ComponentTypes::Find(type->text);
        if (!target.type || !FindComponent(*object, *target.type)) {
            Error(*type, "'" + object->name() + "' has no component '" + type->text + "'");
            return std::nullopt;
        }
        target.field = target.type->FindField(field->text);
        if (!target.field) {
            Error(*field, "unknown field '" + field->text + "' of " + target.type->name);
            return std::nullopt;
        }
        return target;
    }

public:
    // Runs once all objects exist, which lets a reference name an object further down the
    // document. Each queued reference must have a "ref" member, as it is read without a check. An
    // assign callback must not queue new references, because that could move the list being
    // walked.
    void ResolveAll() {
        for (auto& p : pending_) {
            const DataValue* id = p.reference.Get("ref");
            auto it = ids_.find(id->text);
            if (it == ids_.end()) {
                // Uses the origin saved with the reference, since origin_ is back at the outer
                // file by now.
                ErrorIn(p.origin, *id, "dangling reference '" + id->text + "'");
                continue;
            }
            p.assign(it->second);
        }
        pending_.clear();
    }

    // Tears down everything built so far (after an error).
    void Discard() {
        // Destroys only objects without a parent; the others belong to a tree whose root is in the
        // list as well.
        for (auto& r : made)
            if (r && !r->transform()->parent()) Object::Destroy(r.get());
        made.clear();
    }

private:
    // Gives the same "origin:line:column: message" form as the parser, so both kinds of error read
    // alike.
    void ErrorIn(const std::string& origin, const DataValue& at, const std::string& message) {
        errors.push_back(origin + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " +
                         message);
    }

    struct Pending {
        DataValue reference;
        std::string origin;  // the file the reference was written in
        std::function<void(GameObject*)> assign;
    };
    std::string origin_;               // the file being read: the loaded one, or a linked file inside it
    std::vector<std::string> linked_;  // the linked files being read, outermost first
    std::unordered_map<std::string, GameObject*> ids_;
    std::vector<Pending> pending_;
};

// Logs every error and returns true when there are none, so callers can return its result
// directly. The caller's list is replaced, not extended, and is therefore empty after a success.
bool Report(const std::vector<std::string>& errors, std::vector<std::string>* out) {
    for (const auto& e : errors) Log::Error(e);
    if (out) *out = errors;
    return errors.empty();
}

std::optional<DataValue> ParseText(const std::string& text, const std::string& origin,
                                   std::vector<std::string>* errors) {
    std::string error;
    auto v = DataParser::Parse(text, origin, error);
    // A syntax error is reported here, so the entry points only need to test the result.
    if (!v) Report({error}, errors);
    return v;
}

std::optional<DataValue> ParseFile(const std::string& file, const std::string& origin,
                                   std::vector<std::string>* errors) {
    std::string error;
    auto v = DataParser::ParseFile(file, origin, error);
    if (!v) Report({error}, errors);
    return v;
}

// Builds the objects of a scene document; places them in scene, or (without one) tears them down again.
bool SceneFrom(const DataValue& doc, const std::string& origin, Scene* scene,
               std::vector<std::string>* errors) {
    // Checking and building take the same path: with no scene the objects are still fully built
    // and their references resolved, and are then discarded. The result depends on the errors
    // alone.
    Build b(origin);
    const DataValue* objects = doc.IsObject() ? doc.Get("objects") : nullptr;
    if (!objects || !objects->IsArray()) {
        b.Error(doc, "a scene file needs \"objects\": [...]");
        return Report(b.errors, errors);
    }
    std::vector<GameObject*> roots;
    for (const DataValue& o : objects->items)
        if (GameObject* g = b.Object(o, nullptr)) roots.push_back(g);
    b.ResolveAll();
    if (!b.errors.empty() || !scene) {
        b.Discard();
        return Report(b.errors, errors);
    }
    // Reached only without errors and with the references set, so the scene never receives part of
    // a document.
    for (GameObject* g : roots) g->PlaceInScene(scene);
    return Report(b.errors, errors);
}

Ref<GameObject> TemplateFrom(const DataValue& doc, const std::string& origin,
                             std::vector<std::string>* errors) {
    Build b(origin);
    const DataValue* root = doc.IsObject() ? doc.Get("root") : nullptr;
    if (!root) {
        b.Error(doc, "a template file needs \"root\": {...}");
        Report(b.errors, errors);
        return {};
    }
    GameObject* g = b.Object(*root, nullptr);
    if (const DataValue* parameters = doc.Get("parameters"); parameters && g) {
        // Instances name the template by its resource path, the origin without its extension.
        const std::string suffix = ".prefab";
        // "ui/Button.prefab" has 16 characters and the suffix 7, so the parameters are stored
        // under "ui/Button". That must equal the text instances write in "template", or
        // SetParameters finds no declaration. Any other origin is used unchanged.
        const bool named = origin.size() > suffix.size() && origin.ends_with(suffix);
        b.DeclareParameters(*g, *parameters,
                            named ? origin.substr(0, origin.size() - suffix.size()) : origin);
    }
    // References inside the template are resolved on the original, before any instance is copied
    // from it.
    b.ResolveAll();
    if (!b.errors.empty() || !g) {
        b.Discard();
        Report(b.errors, errors);
        return {};
    }
    return Ref<GameObject>(g);
}

}  // namespace

bool ObjectBuilder::BuildSceneFromText(const std::string& text, const std::string& origin, Scene& scene,
                                       std::vector<std::string>* errors) {
    auto doc = ParseText(text, origin, errors);
    // When parsing fails the scene is not touched, and the errors were already reported.
    return doc && SceneFrom(*doc, origin, &scene, errors);
}

bool ObjectBuilder::BuildScene(const std::string& file, const std::string& origin, Scene& scene,
                               std::vector<std::string>* errors) {
    auto doc = ParseFile(file, origin, errors);
    return doc && SceneFrom(*doc, origin, &scene, errors);
}

bool ObjectBuilder::CheckScene(const std::string& file, const std::string& origin,
                               std::vector<std::string>* errors) {
    auto doc = ParseFile(file, origin, errors);
    // The null scene asks SceneFrom to build and discard, so references, templates and fields are
    // checked as in a real load.
    return doc && SceneFrom(*doc, origin, nullptr, errors);
}

Ref<GameObject> ObjectBuilder::BuildTemplateFromText(const std::string& text, const std::string& origin,
                                                     std::vector<std::string>* errors) {
    auto doc = ParseText(text, origin, errors);
    // An empty Ref stands for failure, whether in parsing or in building.
    return doc ? TemplateFrom(*doc, origin, errors) : Ref<GameObject>();
}

Ref<GameObject> ObjectBuilder::BuildTemplate(const std::string& file, const std::string& origin,
                                             std::vector<std::string>* errors) {
    auto doc = ParseFile(file, origin, errors);
    return doc ? TemplateFrom(*doc, origin, errors) : Ref<GameObject>();
}

}  // namespace engine
