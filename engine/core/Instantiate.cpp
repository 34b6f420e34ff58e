/*
 * Copies a tree of game objects in two passes. CopyNode first builds the whole tree detached,
 * noting in a TreeCopy which original became which copy and collecting component pairs;
 * CopyRegisteredFields then fills the fields through that map. The order matters because a field
 * may refer to an object further along the tree, whose copy exists only once the first pass is
 * over. The Instantiate functions rename and place the finished root afterwards.
 */
#include "engine/core/Instantiate.h"

#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

class TreeCopy final : public CopyContext {
public:
    std::unordered_map<const Object*, Object*> map;
    // A pointer without an entry comes back unchanged, null included, which is how references out
    // of the tree survive.
    Object* Remap(Object* original) override {
        auto it = map.find(original);
        return it == map.end() ? original : it->second;
    }
};

GameObject* CopyNode(const GameObject& src, Transform* parent, TreeCopy& copy,
                     std::vector<std::pair<Component*, const Component*>>& pairs) {
    Ref<GameObject> dst = GameObject::CreateDetached(src.name(), parent);
    dst->SetTag(src.tag());
    dst->SetLayer(src.layer());
    dst->SetActive(src.activeSelf());
    copy.map[&src] = dst.get();
    for (const Component* c : src.components()) {
        // Skipped components get no map entry either, so a copied field that refers to one still
        // points at the original.
        if (c->IsDestroyRequested()) continue;
        const ComponentType* type = ComponentTypes::Of(*c);
        Component* made = nullptr;
        // The new object's own transform is used when the type is plain Transform; add runs only
        // for another registered transform type.
        if (c == src.transform()) {
            made = type && type->type != typeid(Transform) ? type->add(*dst) : dst->transform();
        } else if (!type || !type->add) {
            Log::Error("Instantiate: component " + std::string(typeid(*c).name()) + " on '" + src.name() +
                       "' is not registered; the copy goes without it");
            continue;
        } else {
            made = type->add(*dst);
        }
        made->SetEnabled(c->enabled());
        copy.map[c] = made;
        pairs.emplace_back(made, c);
    }
    Transform* t = dst->transform();
    t->SetLocalPosition(src.transform()->localPosition());
    t->SetLocalRotation(src.transform()->localRotation());
    t->SetLocalScale(src.transform()->localScale());
    // The parent is finished before its children, so t is ready to be passed as their parent.
    for (Transform* child : src.transform()->children()) CopyNode(*child->gameObject(), t, copy, pairs);
    return dst.get();
}

void CopyRegisteredFields(Component& dst, const Component& src, CopyContext& ctx) {
    if (const ComponentType* type = ComponentTypes::Of(src))
        type->ForEachField([&](const FieldInfo& f) { f.Copy(&dst, &src, ctx); });
}

}  // namespace

Ref<GameObject> CopyDetached(const GameObject& original) {
    TreeCopy copy;
    std::vector<std::pair<Component*, const Component*>> pairs;
    GameObject* root = CopyNode(original, nullptr, copy, pairs);
    for (auto& [dst, src] : pairs) CopyRegisteredFields(*dst, *src, copy);
    return Ref<GameObject>(root);
}

void CopyFields(Component& dst, const Component& src) {
    // With an empty map Remap returns its argument, so the references are copied as they are.
    TreeCopy none;
    CopyRegisteredFields(dst, src, none);
}

Ref<GameObject> Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    Ref<GameObject> root = CopyDetached(original);
    root->SetName(original.name() + "(Clone)");
    root->PlaceInScene(Engine::current().activeScene(), parent, worldPositionStays);
    return root;
}

Ref<GameObject> Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                            Transform* parent) {
    Ref<GameObject> root = CopyDetached(original);
    root->SetName(original.name() + "(Clone)");
    // The root has no parent yet, so these local values are also its world values; passing true
    // below asks for them to be kept under the new parent.
    root->transform()->SetLocalPosition(position);
    root->transform()->SetLocalRotation(rotation);
    root->PlaceInScene(Engine::current().activeScene(), parent, true);
    return root;
}

namespace detail {
Component* InstantiateComponent(const Component& original, Transform* parent, bool worldPositionStays) {
    const GameObject& src = *original.gameObject();
    // The copy's components stand in the same order, minus unregistered ones; match by type from the start.
    // One walk of the object's list (it is linked: indexing it walks from the front each time).
    int sameTypeBefore = 0;
    const std::type_info& type = typeid(original);
    for (const Component* c : src.components()) {
        if (c == &original) break;
        if (typeid(*c) == type) ++sameTypeBefore;
    }
    Ref<GameObject> copy = Instantiate(src, parent, worldPositionStays);
    for (Component* c : copy->components())
        if (typeid(*c) == type && sameTypeBefore-- == 0) return c;
    // Reached, for instance, when the original's type is not registered and the copy went without
    // it; the caller's Ref is then empty.
    return nullptr;
}
}  // namespace detail

}  // namespace engine
