/*
 * Builds game objects, links them into scenes and runs their components' callbacks as the
 * effective active state changes. An object holds its components as a singly linked list headed by
 * its transform, so the list is not empty while the object lives. SetActive, Create and
 * PlaceInScene lead to UpdateActiveInHierarchy, which handles the object's own components and then
 * recurses into the children. The scene has to be set before that call, because an object without
 * one counts as inactive and stays dormant.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
uint64_t g_structureVersion = 0;  // GameObject::structureVersion

detail::BlockPool& ObjectBlocks() {
    // Never destroyed, like the other pools (core/BlockPool.cpp).
    static detail::BlockPool* pool = new detail::BlockPool(sizeof(GameObject), true);
    return *pool;
}

// Tag names are few and objects many: an object keeps the index of its tag's name. Names stay put (a deque),
// so tag() can hand out a reference.
struct TagNames {
    std::deque<std::string> names{"Untagged"};
    // The keys are views into names, so names must be declared first: this initializer already
    // reads its front element.
    std::unordered_map<std::string_view, uint32_t> index{{names.front(), 0}};
};
TagNames& Tags() {
    static TagNames* tags = new TagNames();
    return *tags;
}
}  // namespace

void* GameObject::operator new(size_t bytes) {
    if (bytes > ObjectBlocks().blockBytes()) return ::operator new(bytes);
    return ObjectBlocks().Allocate();
}

void GameObject::operator delete(void* p, size_t bytes) {
    // Has to mirror the size test in operator new, so that memory returns to the allocator it came
    // from.
    if (bytes > ObjectBlocks().blockBytes()) return ::operator delete(p);
    ObjectBlocks().Free(p);
}

size_t GameObject::liveCount() {
    return ObjectBlocks().live();
}

GameObject* GameObject::AnyLive() {
    return static_cast<GameObject*>(ObjectBlocks().FirstLive());
}

void GameObject::ReleaseIdlePool() {
    ObjectBlocks().ReleaseIfIdle();
}

const std::string& GameObject::tag() const {
    return Tags().names[tag_];
}

void GameObject::SetTag(std::string_view tag) {
    TagNames& tags = Tags();
    if (auto it = tags.index.find(tag); it != tags.index.end()) {
        tag_ = it->second;
        return;
    }
    tags.names.emplace_back(tag);
    tag_ = static_cast<uint32_t>(tags.names.size() - 1);
    // The key views the stored copy, not the argument, whose text may be gone after the call.
    tags.index.emplace(tags.names.back(), tag_);
}

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto* t = new Transform();
    t->gameObject_ = this;
    t->updatable_ = false;
    transform_ = t;
}

GameObject::~GameObject() {
    // Components go before the object's own handle, so references to them test false first.
    for (Component* c = transform_; c; c = c->next_) c->DetachHandle();
    // next_ is read before the delete, which frees the link along with the component.
    for (Component* c = transform_; c;) {
        Component* next = c->next_;
        delete c;
        c = next;
    }
    transform_ = nullptr;
}

uint64_t GameObject::structureVersion() {
    return g_structureVersion;
}

void GameObject::StructureChanged() {
    ++g_structureVersion;
}

ComponentList GameObject::components() const {
    return ComponentList(transform_);
}

void GameObject::AppendComponent(Component* c) {
    Component* last = transform_;
    while (last->next_) last = last->next_;
    last->next_ = c;
}

// Looks one link ahead from the head, so the transform itself is never unlinked; a component not
// in the list changes nothing.
void GameObject::UnlinkComponent(Component* c) {
    for (Component* at = transform_; at->next_; at = at->next_) {
        if (at->next_ == c) {
            at->next_ = c->next_;
            c->next_ = nullptr;
            return;
        }
    }
}

Ref<GameObject> GameObject::Create(std::string name, Transform* parent) {
    Engine& engine = Engine::current();
    StructureChanged();
    auto* obj = new GameObject(std::move(name));
    if (parent) {
        obj->SetSceneRecursive(parent->gameObject()->scene());
        parent->ChildList().push_back(obj->transform_);
        obj->transform_->parent_ = parent;
        // The transform is the only component so far. Under an active parent the new object is
        // active from here on, so components added later wake inside AddComponentInstance.
        obj->UpdateActiveInHierarchy(parent->gameObject()->activeInHierarchy());
    } else {
        Scene* scene = engine.activeScene();
        obj->SetSceneRecursive(scene);
        scene->roots_.push_back(obj);
        obj->UpdateActiveInHierarchy(true);
    }
    return Ref<GameObject>(obj);
}

Ref<GameObject> GameObject::CreateDetached(std::string name, Transform* parent) {
    Engine::current();  // objects are made only while an engine runs
    auto* obj = new GameObject(std::move(name));
    StructureChanged();
    if (parent) {
        parent->ChildList().push_back(obj->transform_);
        obj->transform_->parent_ = parent;
    }
    return Ref<GameObject>(obj);
}

void GameObject::PlaceInScene(Scene* scene, Transform* parent, bool worldPositionStays) {
    // Only a detached root can be placed: a child, an object already in a scene or a null scene
    // leaves everything as it was.
    if (transform_->parent_ || scene_ || !scene) return;
    if (parent) {
        transform_->SetParent(parent, worldPositionStays);  // takes the parent's scene, activates
        return;
    }
    SetSceneRecursive(scene);
    scene->roots_.push_back(this);
    UpdateActiveInHierarchy(true);
}

void GameObject::SetSceneRecursive(Scene* scene) {
    StructureChanged();
    scene_ = scene;
    for (Transform* child : transform_->children()) child->gameObject()->SetSceneRecursive(scene);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root has no parent to ask, so being in a scene stands in for an active parent.
    bool parentActive =
        transform_->parent_ ? transform_->parent_->gameObject()->activeInHierarchy_ : scene_ != nullptr;
    UpdateActiveInHierarchy(parentActive);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_ && scene_ != nullptr;
    // An unchanged state ends the walk here. For example, when a parent turns on above an object
    // with activeSelf_ false, now stays false and its whole subtree is left alone.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        // Awake and OnEnable per component, in order, then the children.
        // Components added by a callback join the end of the list and are reached too.
        for (Component* c = transform_; c; c = c->next_) {
            ActivateComponent(c);
            // The nested call has already disabled the components and updated the children, so
            // going on would enable components of an inactive object.
            if (!activeInHierarchy_) return;  // a callback deactivated us again
        }
    } else {
        // Routines of all the components stop before the first OnDisable runs.
        if (Engine* e = Engine::currentOrNull())
            for (Component* c = transform_; c; c = c->next_) e->StopRoutinesOf(c);
        for (Component* c = transform_; c; c = c->next_) DeactivateComponent(c);
    }
    auto children = transform_->children();  // callbacks may re-parent
    for (Transform* child : children) {
        // A child that an earlier callback moved away now follows its new parent's state.
        if (child->parent_ != transform_) continue;
        // Passes the member rather than now, since a child's callback may have switched this
        // object meanwhile.
        child->gameObject()->UpdateActiveInHierarchy(activeInHierarchy_);
    }
}

void GameObject::ActivateComponent(Component* c) {
    if (c->IsDestroyRequested()) return;
    if (!c->awoken_) {
        // Set before Awake runs, so a nested activation from inside it cannot call Awake a second
        // time.
        c->awoken_ = true;
        Engine::current().EnrollComponent(c);
        c->Awake();
        // Awake may have deactivated the object. OnEnable is then held back, and the next
        // activation goes straight to it because awoken_ stays set.
        if (!activeInHierarchy_) return;
    }
    // enabledCalled_ pairs each OnEnable with one OnDisable. A component with enabled_ false still
    // gets Awake above, but neither OnEnable nor a place in the start queue here.
    if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
        if (!c->started_) Engine::current().QueueStart(c);
    }
}

void GameObject::DeactivateComponent(Component* c) {
    if (c->enabledCalled_) {
        // Cleared before the callback, so deactivating again from inside OnDisable does not repeat
        // it.
        c->enabledCalled_ = false;
        c->OnDisable();
    }
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> component) {
    Component* c = component.release();
    c->gameObject_ = this;
    StructureChanged();
    AppendComponent(c);
    // On an inactive or detached object the component just waits in the list;
    // UpdateActiveInHierarchy wakes it later.
    if (activeInHierarchy_) ActivateComponent(c);
    return c;
}

Transform* GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
    Transform* old = transform_;
    Transform* t = replacement.release();
    t->gameObject_ = this;
    t->updatable_ = false;
    t->transformNotifies_ = true;  // a derived transform may lay out on changes
    t->Adopt(*old);
    // The new transform takes over the head of the list, so the other components keep their order
    // behind it.
    t->next_ = old->next_;
    old->next_ = nullptr;
    transform_ = t;
    // The engine has to drop its pointers to the old transform before the delete below frees it.
    if (Engine* e = Engine::currentOrNull()) e->ForgetComponent(old);
    old->DetachHandle();
    delete old;
    // Comes last, so callbacks see the finished swap.
    if (activeInHierarchy_) ActivateComponent(t);
    return t;
}

int GameObject::SendMessage(std::string_view message) const {
    int answered = 0;
    // Components added by a receiver are not in this copy and miss the current message.
    std::vector<Component*> comps(components().begin(), components().end());  // a receiver may add some
    for (Component* c : comps) {
        if (c->IsDestroyRequested()) continue;
        if (const auto* fn = ComponentTypes::FindMessage(*c, message)) {
            (*fn)(*c);
            ++answered;
        }
    }
    return answered;
}

size_t GameObject::ChildCount() const {
    return transform_->children().size();
}
// The index is not checked and must be below ChildCount().
GameObject* GameObject::ChildObject(size_t index) const {
    return transform_->children()[index]->gameObject();
}
GameObject* GameObject::ParentObject() const {
    return transform_->parent_ ? transform_->parent_->gameObject() : nullptr;
}

Ref<GameObject> GameObject::Find(std::string_view name) {
    Ref<GameObject> found;
    Engine::current().ForEachGameObject([&](GameObject& g) {
        // Returning true continues the walk and false ends it, so the first match in scene order
        // wins; with no match the result is an empty Ref.
        if (g.name() != name) return true;
        found = Ref<GameObject>(&g);
        return false;
    });
    return found;
}

Ref<GameObject> GameObject::FindWithTag(std::string_view tag) {
    Ref<GameObject> found;
    Engine::current().ForEachGameObject([&](GameObject& g) {
        if (g.tag() != tag) return true;
        found = Ref<GameObject>(&g);
        return false;
    });
    return found;
}

std::vector<Ref<GameObject>> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<Ref<GameObject>> out;
    Engine::current().ForEachGameObject([&](GameObject& g) {
        if (g.tag() == tag) out.emplace_back(&g);
        return true;
    });
    return out;
}

}  // namespace engine
