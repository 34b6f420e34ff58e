#pragma once
// A node of the scene graph: name, tag, active flag, a Transform, ordered components and (through its
// transform) ordered children.
//
//   Ref<GameObject> obj = GameObject::Create("Coin");
//   obj->transform()->SetParent(parent->transform());
//   Ref<Spinner> s = obj->AddComponent<Spinner>();
//   obj->SetActive(false);                          // OnDisable, routines stop
//   Object::Destroy(obj);                           // torn down at the end of the frame
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class Transform;
class Scene;

class GameObject final : public Object {
public:
    // A new, active object at the root of the active scene, or under parent.
    static Ref<GameObject> Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    // Game objects have a pool of their own: the engine finds every live one there (no table of them).
    static void* operator new(size_t bytes);
    static void operator delete(void* p, size_t bytes);
    static size_t liveCount();
    static GameObject* AnyLive();
    // Moves whenever a component is added to an object or an object is placed (made, parented, moved into
    // a scene): while it stays, a search of the loaded scenes finds no component it did not find before, so
    // code that watches for new components (the game's sounds hear each new button) need not walk again.
    static uint64_t structureVersion();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const;
    void SetTag(std::string_view tag);
    bool CompareTag(std::string_view tag) const { return this->tag() == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform* transform() const { return transform_; }
    // The scene this object belongs to; none for a stored template.
    Scene* scene() const { return scene_; }

    template <typename T>
    Ref<T> AddComponent();
    template <typename T>
    Ref<T> GetComponent() const;
    template <typename T>
    std::vector<Ref<T>> GetComponents() const;
    template <typename T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    Ref<T> GetComponentInParent() const;

    // Every component, the transform first.
    ComponentList components() const;

    // Calls the named message on every component of this object that answers it, in component order.
    // Returns how many answered.
    int SendMessage(std::string_view message) const;

    // Finding sees only active objects; search order is the scenes' order (roots in order, depth first).
    static Ref<GameObject> Find(std::string_view name);
    static Ref<GameObject> FindWithTag(std::string_view tag);
    static std::vector<Ref<GameObject>> FindGameObjectsWithTag(std::string_view tag);

    // Takes ownership of a component made elsewhere (the data loader); runs Awake/OnEnable when active.
    Component* AddComponentInstance(std::unique_ptr<Component> component);
    // Replaces the transform by a derived one (a UI rectangle), keeping parent, children and local values.
    Transform* ReplaceTransform(std::unique_ptr<Transform> transform);

    // An object outside every scene (a stored template, or one being built by the loader): it stays dormant
    // (no Awake) until placed in a scene.
    static Ref<GameObject> CreateDetached(std::string name, Transform* parent = nullptr);
    // Puts a detached root into scene (under parent when given) and activates it: Awake and OnEnable run
    // per object, depth first, components in order.
    void PlaceInScene(Scene* scene, Transform* parent = nullptr, bool worldPositionStays = false);

    // Whether this object is a stored template (outside every scene) or belongs to one.
    bool IsTemplate() const { return scene_ == nullptr; }

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    explicit GameObject(std::string name);
    static void StructureChanged();  // moves structureVersion

    void UpdateActiveInHierarchy(bool parentActive);  // runs OnEnable/OnDisable/Awake as the state changes
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    void SetSceneRecursive(Scene* scene);

    size_t ChildCount() const;
    GameObject* ChildObject(size_t index) const;
    GameObject* ParentObject() const;

    template <typename T>
    void CollectInChildren(std::vector<Ref<T>>& out, bool includeInactive, bool firstOnly) const;

    static void ReleaseIdlePool();  // when an engine ends
    void AppendComponent(Component* c);
    void UnlinkComponent(Component* c);

    // What the frame and running actions read of every object comes first: one cache line of it.
    bool activeSelf_ : 1 = true;
    bool activeInHierarchy_ : 1 = false;
    uint32_t tag_ = 0;  // in the table of tag names (0: "Untagged")
    int layer_ = 0;
    Transform* transform_ = nullptr;  // the first of the components; each links to the next
    std::string name_;
    Scene* scene_ = nullptr;
};

}  // namespace engine

namespace engine {

inline Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

template <typename T>
Ref<T> Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <typename T>
Ref<T> GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    if constexpr (std::is_base_of_v<Transform, T>) {
        return Ref<T>(static_cast<T*>(ReplaceTransform(std::make_unique<T>())));
    } else {
        auto made = std::make_unique<T>();
        made->callbacks_ = Component::CallbacksOf<T>();
        return Ref<T>(static_cast<T*>(AddComponentInstance(std::move(made))));
    }
}

template <typename T>
Ref<T> GameObject::GetComponent() const {
    for (Component* c : components())
        if (auto* t = dynamic_cast<T*>(c)) return Ref<T>(t);
    return {};
}

template <typename T>
std::vector<Ref<T>> GameObject::GetComponents() const {
    std::vector<Ref<T>> out;
    for (Component* c : components())
        if (auto* t = dynamic_cast<T*>(c)) out.emplace_back(t);
    return out;
}

template <typename T>
void GameObject::CollectInChildren(std::vector<Ref<T>>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_ && !IsTemplate()) return;
    if (!includeInactive && IsTemplate() && !activeSelf_) return;
    for (Component* c : components()) {
        if (auto* t = dynamic_cast<T*>(c)) {
            out.emplace_back(t);
            if (firstOnly) return;
        }
    }
    for (size_t i = 0, n = ChildCount(); i < n; ++i) {
        ChildObject(i)->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <typename T>
Ref<T> GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<Ref<T>> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? Ref<T>() : out.front();
}

template <typename T>
std::vector<Ref<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Ref<T>> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <typename T>
Ref<T> GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->ParentObject())
        if (auto r = g->GetComponent<T>()) return r;
    return {};
}

}  // namespace engine

#include "engine/core/Transform.h"
