/*
 * Turns scene and template files into game objects in two passes. The text is parsed into a
 * DataValue tree, then one Build walks it depth first, creating detached objects, filling their
 * components and queuing the object references that the field readers hand back. After the walk
 * the queue is resolved, because a reference may name an object that comes later in the file.
 * Errors are collected along the way, and just an empty list lets the roots enter the scene or the
 * template be returned; otherwise what was made is torn down. A template instance goes through
 * Resources, which may start a nested Build for the other file.
 */
#include "engine/data/ObjectBuilder.h"

#include <unordered_map>

#include "engine/core/ComponentBinder.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/DataParser.h"
#include "engine/data/Resources.h"

namespace engine {

namespace {

// The state of building one file, and the DataContext through which field readers report errors,
// queue references and load assets. Each file gets its own Build, so ids in a template do not
// clash with those of the scene that uses it.
class Build final : public DataContext {
public:
    explicit Build(std::string origin) : origin_(std::move(origin)) {}

    // Records the error and lets the caller carry on, so one load can report several mistakes. The
    // list being non-empty is what later fails the build.
    void Error(const DataValue& at, const std::string& message) override {
        errors.push_back(origin_ + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " +
                         message);
    }
    // Only queues: the target may not have been created yet. The reference is copied with its line
    // and column, so ResolveAll can still point at it in an error.
    void ResolveObject(const DataValue& reference, std::function<void(GameObject*)> assign) override {
        pending_.push_back({reference, std::move(assign)});
    }
    // A missing asset becomes an error of this build, so it fails the whole load and not just the
    // one field.
    std::shared_ptr<void> LoadAsset(std::type_index type, const DataValue& at,
                                    const std::string& path) override {
        auto asset = Resources::LoadUntyped(type, path);
        if (!asset) Error(at, "cannot load resource '" + path + "'");
        return asset;
    }

    // Builds v and its subtree. Null means v was no object or its template was unusable; mistakes
    // further in still return the object, so callers must look at errors as well as at the
    // pointer.
    GameObject* Object(const DataValue& v, Transform* parent) {
        if (!v.IsObject()) {
            Error(v, "expected an object");
            return nullptr;
        }
        static const char* known[] = {"name",     "id",    "tag",        "layer",    "active",  "position",
                                      "rotation", "scale", "components", "children", "template"};
        // Unknown keys are errors, so a misspelt "postion" stops the load and does not silently
        // leave the default position.
        for (const auto& [key, value] : v.members) {
            bool ok = false;
            for (const char* k : known) ok = ok || key == k;
            if (!ok) Error(value, "unknown object member '" + key + "'");
        }
        GameObject* g = nullptr;
        if (const DataValue* tpl = v.Get("template")) {
            if (!tpl->IsString()) {
                Error(*tpl, "expected a template path");
                return nullptr;
            }
            // Must come before LoadTemplate: a template still being built is not cached yet, so
            // loading it again would recurse without end. If A uses B and B uses A, the message
            // shows "A -> B -> A".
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
            // The loaded template is cached and shared by its instances, so the changes below go
            // to a copy.
            Ref<GameObject> copy = CopyDetached(*original);
            g = copy.get();
            made.push_back(copy);
            if (parent) {
                g->transform()->SetParent(parent, false);
            }
        } else {
            Ref<GameObject> created = GameObject::CreateDetached("GameObject", parent);
            g = created.get();
            made.push_back(created);
        }
        std::string text;
        // Members missing from the file are not touched, so a template copy keeps its own name,
        // tag, layer and active state unless the instance gives others.
        if (const DataValue* name = v.Get("name")) detail::ReadString(text, *name, *this), g->SetName(text);
        if (const DataValue* tag = v.Get("tag")) detail::ReadString(text, *tag, *this), g->SetTag(text);
        if (const DataValue* layer = v.Get("layer")) {
            int l = 0;
            FieldCodec<int>::Read(l, *layer, *this);
            g->SetLayer(l);
        }
        if (const DataValue* active = v.Get("active")) {
            bool a = true;
            detail::ReadBool(a, *active, *this);
            g->SetActive(a);
        }
        // The id names the instance's root. Ids inside the template were registered in that file's
        // own Build, so references here cannot reach them.
        if (const DataValue* id = v.Get("id")) {
            if (!id->IsString())
                Error(*id, "expected an id string");
            else if (!ids_.emplace(id->text, g).second)
                Error(*id, "id '" + id->text + "' given twice");
        }
        Transform* t = g->transform();
        // Reading starts from the current value, which for a template copy is the template's
        // position and not zero. Rotation and scale work the same way.
        if (const DataValue* p = v.Get("position")) {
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
                for (const DataValue& c : comps->items) Component(*g, c, v.Get("template") != nullptr);
        }
        // On a template instance these are added to the children the copy already has. Each level
        // of objects takes two levels of JSON, the array and the object, so the parser's limit of
        // 200 bounds this recursion to about 100.
        if (const DataValue* children = v.Get("children")) {
            if (!children->IsArray())
                Error(*children, "expected an array of objects");
            else
                for (const DataValue& c : children->items) Object(c, g->transform());
        }
        return g;
    }

    // Finds or adds the component named by "type", then applies "enabled" and "fields". With
    // overriding set, as for template instances, an entry edits a component the copy already has.
    void Component(GameObject& g, const DataValue& v, bool overriding) {
        const DataValue* typeName = v.IsObject() ? v.Get("type") : nullptr;
        if (!typeName || !typeName->IsString()) {
            Error(v, "a component needs a \"type\"");
            return;
        }
        const ComponentType* type = ComponentTypes::Find(typeName->text);
        // A registered type without an add function cannot be created from data, so it is reported
        // as unknown too.
        if (!type || !type->add) {
            Error(*typeName, "unknown component '" + typeName->text + "'");
            return;
        }
        for (const auto& [key, value] : v.members)
            if (key != "type" && key != "fields" && key != "enabled")
                Error(value, "unknown component member '" + key + "'");
        // A template instance may already carry this component: its fields are then overridden in place.
        engine::Component* c = nullptr;
        // The match is on the exact type, not on base classes, and without a break the last match
        // is used. A Transform entry edits the object's own Transform even outside templates,
        // while a plain object listing another type twice gets two components. The engine:: prefix
        // is needed because plain Component names this method here.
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
            // Passing *this lets the reader call back into Error, ResolveObject and LoadAsset. An
            // unknown field is recorded and the remaining ones are still read.
            for (const auto& [key, value] : fields->members) {
                const FieldInfo* f = type->FindField(key);
                if (!f) {
                    Error(value, "unknown field '" + key + "' of " + type->name);
                    continue;
                }
                f->Read(c, value, *this);
            }
        }
    }

    // Runs once the whole tree has been walked, when all ids are known. An object that failed
    // before its id was registered makes references to it show up as dangling as well.
    void ResolveAll() {
        for (auto& p : pending_) {
            const DataValue* id = p.reference.Get("ref");
            auto it = ids_.find(id->text);
            if (it == ids_.end()) {
                Error(*id, "dangling reference '" + id->text + "'");
                continue;
            }
            p.assign(it->second);
        }
        pending_.clear();
    }

    // Tears down everything built so far (after an error).
    void Discard() {
        // Destroys just the objects without a parent; the others hang below one of them. Before
        // ::, lookup skips functions, so Object means the engine class here and not the method
        // above.
        for (auto& r : made)
            if (r && !r->transform()->parent()) Object::Destroy(r.get());
        made.clear();
    }

    std::vector<std::string> errors;
    // The objects this build created, children included; of a template copy only its root is
    // listed. It holds them while ids_ and the callers work with raw pointers.
    std::vector<Ref<GameObject>> made;

private:
    struct Pending {
        DataValue reference;
        std::function<void(GameObject*)> assign;
    };
    std::string origin_;
    std::unordered_map<std::string, GameObject*> ids_;
    std::vector<Pending> pending_;
};

// Logs each error and returns true when there are none. The caller's list is replaced, not
// extended, so a successful build also empties old entries from it.
bool Report(const std::vector<std::string>& errors, std::vector<std::string>* out) {
    for (const auto& e : errors) Log::Error(e);
    if (out) *out = errors;
    return errors.empty();
}

// Sends a parse failure through Report, so it reaches the log and the caller's list in the same
// form as a build error.
std::optional<DataValue> ParseText(const std::string& text, const std::string& origin,
                                   std::vector<std::string>* errors) {
    std::string error;
    auto v = DataParser::Parse(text, origin, error);
    if (!v) Report({error}, errors);
    return v;
}

// The file is what gets opened; origin is the name shown in messages.
std::optional<DataValue> ParseFile(const std::string& file, const std::string& origin,
                                   std::vector<std::string>* errors) {
    std::string error;
    auto v = DataParser::ParseFile(file, origin, error);
    if (!v) Report({error}, errors);
    return v;
}

// All or nothing: the scene is not touched until the whole file has been built without an error.
bool SceneFrom(const DataValue& doc, const std::string& origin, Scene& scene,
               std::vector<std::string>* errors) {
    Build b(origin);
    const DataValue* objects = doc.IsObject() ? doc.Get("objects") : nullptr;
    if (!objects || !objects->IsArray()) {
        b.Error(doc, "a scene file needs \"objects\": [...]");
        return Report(b.errors, errors);
    }
    std::vector<GameObject*> roots;
    for (const DataValue& o : objects->items)
        if (GameObject* g = b.Object(o, nullptr)) roots.push_back(g);
    // Resolved even after errors, so dangling references are reported in the same run.
    b.ResolveAll();
    if (!b.errors.empty()) {
        b.Discard();
        return Report(b.errors, errors);
    }
    // Placing wakes the objects, so it has to follow ResolveAll: Awake then finds its references
    // already assigned.
    for (GameObject* g : roots) g->PlaceInScene(&scene);
    return Report(b.errors, errors);
}

// Follows the same steps as SceneFrom for a single root, but never places it, so the tree stays
// dormant.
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
    b.ResolveAll();
    if (!b.errors.empty() || !g) {
        b.Discard();
        Report(b.errors, errors);
        return {};
    }
    // The returned Ref is formed before b, and with it the made list, goes away.
    return Ref<GameObject>(g);
}

}  // namespace

// A text that does not parse has already been reported by ParseText, so the && just returns false.
bool ObjectBuilder::BuildSceneFromText(const std::string& text, const std::string& origin, Scene& scene,
                                       std::vector<std::string>* errors) {
    auto doc = ParseText(text, origin, errors);
    return doc && SceneFrom(*doc, origin, scene, errors);
}

bool ObjectBuilder::BuildScene(const std::string& file, const std::string& origin, Scene& scene,
                               std::vector<std::string>* errors) {
    auto doc = ParseFile(file, origin, errors);
    return doc && SceneFrom(*doc, origin, scene, errors);
}

Ref<GameObject> ObjectBuilder::BuildTemplateFromText(const std::string& text, const std::string& origin,
                                                     std::vector<std::string>* errors) {
    auto doc = ParseText(text, origin, errors);
    return doc ? TemplateFrom(*doc, origin, errors) : Ref<GameObject>();
}

// Resources::LoadTemplate calls this, which is how a template nested in another file gets its own
// Build.
Ref<GameObject> ObjectBuilder::BuildTemplate(const std::string& file, const std::string& origin,
                                             std::vector<std::string>* errors) {
    auto doc = ParseFile(file, origin, errors);
    return doc ? TemplateFrom(*doc, origin, errors) : Ref<GameObject>();
}

}  // namespace engine
