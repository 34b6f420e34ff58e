// The data form of template instances, for tools that read scenes as data (tools/levelcheck): an instance
// becomes its template's objects with the instance's parameters, members and overrides applied the way
// ObjectBuilder applies them to the built copy.
#include <algorithm>
#include <map>
#include <vector>

#include "engine/data/DataParser.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/Resources.h"

namespace engine {

namespace {

// Rewrites object data recursively, returning new values and leaving its input unchanged. One
// instance serves one ExpandTemplates call and keeps the parsed templates and the chain of open
// ones for that call.
class Expansion {
public:
    DataValue Object(const DataValue& v) {
        if (!v.IsObject()) return v;
        const DataValue* tpl = v.Get("template");
        DataValue out;
        if (!tpl || !tpl->IsString()) {
            out = v;
            ExpandChildren(out);
            return out;
        }
        const DataValue* doc = Template(tpl->text);
        const DataValue* root = doc ? doc->Get("root") : nullptr;
        // The chain check ends the recursion: while A is being written out, an instance of A found
        // within it is kept as written, with only its own children expanded.
        if (!root || std::count(open_.begin(), open_.end(), tpl->text) > 0) {
            // Missing or cyclic: the builder reports it; keep the instance's own members.
            out = v;
            ExpandChildren(out);
            return out;
        }
        open_.push_back(tpl->text);
        // The root may itself be an instance of another template, so it goes through the same
        // expansion; the result is a finished tree for this instance to change.
        out = Object(*root);
        open_.pop_back();
        // Has to come before the instance's members and the overrides are merged, so that the ids
        // they assign survive.
        DropIds(out);  // ids inside a template are its own
        if (const DataValue* set = v.Get("set"); set && set->IsObject())
            for (const auto& [name, value] : set->members) SetParameter(out, *doc, name, value);
        // The three keys left out steer the expansion and are not object data; the rest go over
        // the template's values, including those that parameters have just set.
        for (const auto& [key, value] : v.members)
            if (key != "template" && key != "set" && key != "overrides") Merge(out, key, value);
        // Each path is looked up in the tree as changed so far: it can reach children the instance
        // added, and after an override renames "Label" to "Title", later paths must say "Title".
        if (const DataValue* overrides = v.Get("overrides"); overrides && overrides->IsObject())
            for (const auto& [path, patch] : overrides->members)
                if (DataValue* target = FindPath(out, path); target && patch.IsObject())
                    for (const auto& [key, value] : patch.members) Merge(*target, key, value);
        return out;
    }

private:
    // Parses each template once. A failed attempt is stored as an empty optional, so it is not
    // repeated. The returned pointer stays valid while nested templates are added, because map
    // nodes do not move.
    const DataValue* Template(const std::string& path) {
        auto it = templates_.find(path);
        if (it == templates_.end()) {
            std::optional<DataValue> doc;
            const std::string file = Resources::Locate(path, {".prefab"});
            std::string error;
            if (!file.empty()) doc = DataParser::ParseFile(file, path + ".prefab", error);
            it = templates_.emplace(path, std::move(doc)).first;
        }
        return it->second ? &*it->second : nullptr;
    }

    void ExpandChildren(DataValue& object) {
        for (auto& m : object.members)
            if (m.key == "children" && m.value.IsArray())
                for (DataValue& c : m.value.items) c = Object(c);
    }

    // The pointer leads into the members vector, so adding a member to the same object may
    // invalidate it.
    static DataValue* Member(DataValue& v, const std::string& key) {
        for (auto& m : v.members)
            if (m.key == key) return &m.value;
        return nullptr;
    }
    static DataValue& MemberOrNew(DataValue& v, const std::string& key, DataValue::Kind kind) {
        if (DataValue* m = Member(v, key)) return *m;
        DataValue fresh;
        fresh.kind = kind;
        // The new member takes its holder's file position, as it has none of its own.
        fresh.line = v.line;
        fresh.column = v.column;
        v.members.push_back({key, std::move(fresh)});
        return v.members.back().value;
    }

    // Goes down through the children, so ids that came from nested templates are removed too.
    static void DropIds(DataValue& object) {
        std::erase_if(object.members, [](const DataValue::Member& m) { return m.key == "id"; });
        if (DataValue* children = Member(object, "children"); children && children->IsArray())
            for (DataValue& c : children->items) DropIds(c);
    }

    // The component entry of a type in an object's data; null when it has none.
    static DataValue* ComponentOf(DataValue& object, const std::string& type) {
        DataValue* comps = Member(object, "components");
        if (!comps || !comps->IsArray()) return nullptr;
        for (DataValue& c : comps->items)
            if (const DataValue* t = c.IsObject() ? c.Get("type") : nullptr;
                t && t->IsString() && t->text == type)
                return &c;
        return nullptr;
    }

    // One member of an instance or an override applied to the template's object data.
    void Merge(DataValue& object, const std::string& key, const DataValue& value) {
        if (key == "children" && value.IsArray()) {
            DataValue& children = MemberOrNew(object, "children", DataValue::Kind::Array);
            // Children are appended even when one of the same name exists; overrides are the way
            // to change an existing child. They are expanded here because they come from the
            // instance, not from the template tree already written out.
            for (const DataValue& c : value.items) children.items.push_back(Object(c));
        } else if (key == "components" && value.IsArray()) {
            DataValue& comps = MemberOrNew(object, "components", DataValue::Kind::Array);
            for (const DataValue& c : value.items) {
                const DataValue* type = c.IsObject() ? c.Get("type") : nullptr;
                // Looked up anew for each entry, since an append to comps may have moved the
                // elements.
                DataValue* existing = type && type->IsString() ? ComponentOf(object, type->text) : nullptr;
                if (!existing) {
                    comps.items.push_back(c);
                    continue;
                }
                for (const auto& [k, v] : c.members) {
                    if (k == "fields" && v.IsObject()) {
                        DataValue& fields = MemberOrNew(*existing, "fields", DataValue::Kind::Object);
                        // Fields are merged one by one: with {"text": "a", "size": 12} in the
                        // template and {"size": 20} here, the result keeps text "a" and has size
                        // 20. A field's own value is replaced whole, including arrays and objects.
                        for (const auto& [name, fieldValue] : v.members) SetMember(fields, name, fieldValue);
                    } else if (k != "type") {
                        SetMember(*existing, k, v);
                    }
                }
            }
        } else {
            // Everything else, such as position or tag, replaces the template's value whole. A
            // "children" or "components" value that is not an array also ends up here.
            SetMember(object, key, value);
        }
    }

    static void SetMember(DataValue& object, const std::string& key, const DataValue& value) {
        if (DataValue* m = Member(object, key))
            *m = value;
        else
            object.members.push_back({key, value});
    }

    // Walks down one name per step and takes the first child that matches. The root's own name is
    // not part of the path, and an empty path gives null.
    static DataValue* FindPath(DataValue& root, const std::string& path) {
        DataValue* at = &root;
        size_t start = 0;
        // For "Panel/Title" the steps start at 0 and 6; the next start is 12, beyond the length of
        // 11, which ends the walk. A missing name sets at to null and ends it early.
        while (at && start <= path.size()) {
            const size_t slash = std::min(path.find('/', start), path.size());
            const std::string name = path.substr(start, slash - start);
            DataValue* next = nullptr;
            if (DataValue* children = Member(*at, "children"); children && children->IsArray())
                for (DataValue& c : children->items)
                    if (const DataValue* n = c.IsObject() ? c.Get("name") : nullptr; n && n->text == name) {
                        next = &c;
                        break;
                    }
            at = next;
            start = slash + 1;
        }
        return path.empty() ? nullptr : at;
    }

    // Writes one value into each field its declaration targets. An undeclared name, or a target
    // whose object or component is not found, changes nothing.
    void SetParameter(DataValue& root, const DataValue& doc, const std::string& name,
                      const DataValue& value) {
        const DataValue* parameters = doc.Get("parameters");
        const DataValue* declaration = parameters && parameters->IsObject() ? parameters->Get(name) : nullptr;
        if (!declaration) return;
        std::vector<const DataValue*> targets;
        // A declaration is one target or a list of them; both become a list here, so the loop
        // below handles a single form.
        if (declaration->IsArray())
            for (const DataValue& t : declaration->items) targets.push_back(&t);
        else
            targets.push_back(declaration);
        for (const DataValue* t : targets) {
            const DataValue* path = t->IsObject() ? t->Get("path") : nullptr;
            const DataValue* type = t->IsObject() ? t->Get("type") : nullptr;
            const DataValue* field = t->IsObject() ? t->Get("field") : nullptr;
            if (!type || !field) continue;
            // Without a path, or with an empty one, the target is the template's root, which
            // FindPath would not return.
            DataValue* object = !path || path->text.empty() ? &root : FindPath(root, path->text);
            DataValue* comp = object ? ComponentOf(*object, type->text) : nullptr;
            // The fields object is created when the component has none, so a parameter can set a
            // field the template leaves out.
            if (comp) SetMember(MemberOrNew(*comp, "fields", DataValue::Kind::Object), field->text, value);
        }
    }

    // An empty optional marks a template that could not be found or parsed.
    std::map<std::string, std::optional<DataValue>> templates_;
    std::vector<std::string> open_;  // the templates being written out, outermost first
};

}  // namespace

DataValue ObjectBuilder::ExpandTemplates(const DataValue& object) {
    // A fresh Expansion per call: nothing is kept between calls, so a changed template file is
    // picked up by the next one.
    Expansion e;
    return e.Object(object);
}

}  // namespace engine
