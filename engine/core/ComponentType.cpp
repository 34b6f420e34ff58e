/*
 * Keeps the process-wide table of component types and provides the non-template readers behind the
 * field codecs. Entries come in through Add, which takes ownership and indexes them by name and by
 * C++ type; lookups then hand out plain pointers into the table. Field and message searches start
 * at the given type and climb its base chain. The readers check a value's kind first and report a
 * mismatch through the DataContext. References are the exception in timing: their assignment is
 * queued until the file's objects exist.
 */
#include "engine/core/ComponentType.h"

#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/ComponentBinder.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"

namespace engine {

// The callback is left unnamed because this default never runs it; false tells the caller that no
// document was read.
bool DataContext::ReadLinked(const DataValue& at, const std::string& path, const std::string& extension,
                             const std::function<void(const DataValue&)>&) {
    Error(at, "'" + path + extension + "' cannot be read here: this data names no other files");
    return false;
}

namespace {
// The vector owns the entries and the maps only point at them. Each entry is its own heap block,
// so the pointers stay valid when the vector grows.
struct Registry {
    std::vector<std::unique_ptr<ComponentType>> types;
    std::unordered_map<std::string, ComponentType*> byName;
    std::unordered_map<std::type_index, ComponentType*> byType;
};
// Built on first use, so registration works even if it starts during static initialisation.
Registry& R() {
    static Registry r;
    return r;
}
}  // namespace

const char* DataValue::KindName(Kind k) {
    switch (k) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "a boolean";
        case Kind::Number:
            return "a number";
        case Kind::String:
            return "a string";
        case Kind::Array:
            return "an array";
        case Kind::Object:
            return "an object";
    }
    return "?";
}

// The type's own fields are tried before its base's, so a field redeclared in a derived type hides
// the base's field of that name.
const FieldInfo* ComponentType::FindField(std::string_view field) const {
    for (const ComponentType* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f->name == field) return f.get();
    return nullptr;
}

// The map compares with std::less<>, so a string_view is looked up without building a string. The
// result points into the map node, which later insertions do not move.
const std::function<void(Component&)>* ComponentType::FindMessage(std::string_view message) const {
    for (const ComponentType* t = this; t; t = t->base)
        if (auto it = t->messages.find(message); it != t->messages.end()) return &it->second;
    return nullptr;
}

// Recursing before the loop gives root-first order: for C based on B based on A, the fields of A,
// then B, then C. Unlike FindField, a name declared at two levels is visited twice.
void ComponentType::ForEachField(const std::function<void(const FieldInfo&)>& f) const {
    if (base) base->ForEachField(f);
    for (const auto& field : fields) f(*field);
}

ComponentType& ComponentTypes::Add(std::unique_ptr<ComponentType> type) {
    Registry& r = R();
    // Taken before the move, which leaves the unique_ptr null.
    ComponentType* t = type.get();
    r.types.push_back(std::move(type));
    // emplace keeps an existing key, so a second type under a used name is found by its C++ type
    // only.
    r.byName.emplace(t->name, t);
    r.byType.emplace(t->type, t);
    return *t;
}

const ComponentType* ComponentTypes::Find(std::string_view name) {
    auto it = R().byName.find(std::string(name));
    return it == R().byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentTypes::Find(std::type_index type) {
    auto it = R().byType.find(type);
    return it == R().byType.end() ? nullptr : it->second;
}

// typeid on a reference gives the dynamic type, and the match is exact: an unregistered subclass
// of a registered type yields null, not its base's entry.
const ComponentType* ComponentTypes::Of(const Component& c) {
    return Find(std::type_index(typeid(c)));
}

const std::function<void(Component&)>* ComponentTypes::FindMessage(const Component& c,
                                                                   std::string_view message) {
    const ComponentType* t = Of(c);
    return t ? t->FindMessage(message) : nullptr;
}

// ---- codec helpers ----

namespace detail {

// On a mismatch out keeps what the caller put there. The arithmetic codec passes in the current
// value, so the field stays unchanged.
void ReadNumber(double& out, const DataValue& v, DataContext& ctx) {
    if (v.IsNumber())
        out = v.number;
    else
        ctx.Error(v, std::string("expected a number, found ") + DataValue::KindName(v.kind));
}

bool ReadEnumName(long long& out, std::type_index type, const DataValue& v, DataContext& ctx) {
    const EnumNames::Entry* names = EnumNames::Find(type);
    if (!names) {
        ctx.Error(v, "expected a number, found a string ('" + v.text + "'): this enum has no names");
        return false;
    }
    const EnumNames::Value* value = names->Find(v.text);
    if (!value) {
        ctx.Error(v, "no value '" + v.text + "' in " + names->typeName + " (one of: " + names->List() + ")");
        return false;
    }
    out = value->value;
    return true;
}

void ReadBool(bool& out, const DataValue& v, DataContext& ctx) {
    if (v.IsBool())
        out = v.boolean;
    else
        ctx.Error(v, std::string("expected a boolean, found ") + DataValue::KindName(v.kind));
}

void ReadString(std::string& out, const DataValue& v, DataContext& ctx) {
    if (v.IsString())
        out = v.text;
    else
        ctx.Error(v, std::string("expected a string, found ") + DataValue::KindName(v.kind));
}

// Writes only as many elements as the array has; the rest keep the caller's values. The Vector3
// codec allows 2 to 3, so [4, 5] read over (1, 2, 3) gives (4, 5, 3). Reading stops at the first
// element that is not a number.
void ReadFloats(float* out, int minCount, int maxCount, const DataValue& v, DataContext& ctx) {
    int n = static_cast<int>(v.items.size());
    if (!v.IsArray() || n < minCount || n > maxCount) {
        ctx.Error(v, "expected an array of " + std::to_string(minCount) +
                         (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers");
        return;
    }
    for (int i = 0; i < n; ++i) {
        if (!v.items[static_cast<size_t>(i)].IsNumber()) {
            ctx.Error(v.items[static_cast<size_t>(i)], "expected a number");
            return;
        }
        out[i] = static_cast<float>(v.items[static_cast<size_t>(i)].number);
    }
}

bool ReadColor(Color& out, const DataValue& v, DataContext& ctx) {
    if (v.IsString()) {
        if (Color::TryParseHtml(v.text.c_str(), out)) return true;
        ctx.Error(v, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return false;
    }
    // Alpha starts at 1 instead of the current alpha, so [1, 0, 0] gives an opaque red whatever
    // the colour was before.
    float c[4] = {out.r, out.g, out.b, 1.0f};
    if (v.IsArray() && v.items.size() == 3) c[3] = 1.0f;
    ReadFloats(c, 3, 4, v, ctx);
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

void ReadReference(const DataValue& v, DataContext& ctx,
                   std::function<void(GameObject*, const std::string&)> assign) {
    // Null needs no lookup, so it is assigned at once instead of being deferred.
    if (v.IsNull()) {
        assign(nullptr, "");
        return;
    }
    const DataValue* id = v.IsObject() ? v.Get("ref") : nullptr;
    if (!id || !id->IsString()) {
        ctx.Error(v, "expected a reference {\"ref\": \"id\"} or null");
        return;
    }
    // Stays empty when no component is named; the Ref codec then looks the component up by the
    // field's own type.
    std::string component;
    if (const DataValue* c = v.Get("component")) {
        if (!c->IsString()) {
            ctx.Error(*c, "expected a component type name");
            return;
        }
        component = c->text;
    }
    // Both captures are held by value because the lambda runs after this function has returned.
    ctx.ResolveObject(v, [assign = std::move(assign), component](GameObject* g) { assign(g, component); });
}

// Climbing the bases lets a reference name a base type and still find a derived component. The
// first match in the object's order wins, and components of unregistered types are passed over.
Component* ComponentByTypeName(GameObject* g, const std::string& typeName) {
    for (Component* c : g->components()) {
        for (const ComponentType* t = ComponentTypes::Of(*c); t; t = t->base)
            if (t->name == typeName) return c;
    }
    return nullptr;
}

}  // namespace detail
}  // namespace engine
