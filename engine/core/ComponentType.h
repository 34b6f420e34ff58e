#pragma once
// The component registry: for each registered component type its name, how to add it, its data fields and
// the named messages it answers. Data files, SendMessage and Instantiate use only this.
//
// A type registers itself in one place beside its class (see ComponentBinder.h):
//   void Spinner::Bind(ComponentBinder<Spinner>& b) {
//       b.Field("speed", &Spinner::speed);
//       b.Message("OnWin", &Spinner::OnWin);
//   }
// and its module's RegisterTypes() calls ComponentTypes::Register<Spinner>("Spinner").
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/DataValue.h"

namespace engine {

class Component;
class GameObject;
class Object;

// What a field reader may ask of the loader: errors with positions, references resolved once every object
// of the file exists, and assets by path.
class DataContext {
public:
    virtual ~DataContext() = default;
    virtual void Error(const DataValue& at, const std::string& message) = 0;
    // Calls assign with the object the reference names, after the whole file is built.
    virtual void ResolveObject(const DataValue& reference, std::function<void(GameObject*)> assign) = 0;
    virtual std::shared_ptr<void> LoadAsset(std::type_index type, const DataValue& at,
                                            const std::string& path) = 0;
    // Reads the data file behind a resource path (path + extension, e.g. "levels/Level01/open" + ".timeline")
    // as part of this load: read is given its document; errors inside it name that file, line and column;
    // references in it resolve against the ids of the file being loaded. False, with an error at `at`, when
    // the path is refused, the file is missing or does not parse, or it is already being read (a cycle).
    // A reader that cannot follow such paths (the default) reports one error at `at`.
    virtual bool ReadLinked(const DataValue& at, const std::string& path, const std::string& extension,
                            const std::function<void(const DataValue& document)>& read);
};

// What a field copier asks while Instantiate copies a tree: the copy of an object inside the tree, or the
// object itself when it lies outside.
class CopyContext {
public:
    virtual ~CopyContext() = default;
    virtual Object* Remap(Object* original) = 0;
};

struct FieldInfo {
    std::string name;
    explicit FieldInfo(std::string n) : name(std::move(n)) {}
    virtual ~FieldInfo() = default;
    virtual void Read(void* owner, const DataValue& value, DataContext& ctx) const = 0;
    virtual void Copy(void* dst, const void* src, CopyContext& ctx) const = 0;
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<Component*(GameObject&)> add;
    const ComponentType* base = nullptr;
    std::vector<std::unique_ptr<FieldInfo>> fields;
    std::map<std::string, std::function<void(Component&)>, std::less<>> messages;

    const FieldInfo* FindField(std::string_view field) const;
    const std::function<void(Component&)>* FindMessage(std::string_view message) const;
    // Fields of the bases first, then this type's own.
    void ForEachField(const std::function<void(const FieldInfo&)>& f) const;
};

class ComponentTypes {
public:
    template <typename T>
    static ComponentType& Register(std::string name);

    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(std::type_index type);
    static const ComponentType* Of(const Component& c);
    static const std::function<void(Component&)>* FindMessage(const Component& c, std::string_view message);

    // Adds a ready-made entry (used by Register); replaces none: the first registration of a type wins.
    static ComponentType& Add(std::unique_ptr<ComponentType> type);
    static bool IsRegistered(std::type_index type) { return Find(type) != nullptr; }
};

}  // namespace engine
