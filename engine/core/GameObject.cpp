#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    t->updatable_ = false;
    transform_ = t.get();
    components_.push_back(t.get());
    owned_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go before the object's own handle, so references to them test false first.
    for (auto& c : owned_) c->DetachHandle();
    owned_.clear();
}

Ref<GameObject> GameObject::Create(std::string name, Transform* parent) {
    Engine& engine = Engine::current();
    auto* obj = new GameObject(std::move(name));
    engine.RegisterObject(obj);
    if (parent) {
        obj->SetSceneRecursive(parent->gameObject()->scene());
        parent->children_.push_back(obj->transform_);
        obj->transform_->parent_ = parent;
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
    auto* obj = new GameObject(std::move(name));
    Engine::current().RegisterObject(obj);
    if (parent) {
        parent->children_.push_back(obj->transform_);
        obj->transform_->parent_ = parent;
    }
    return Ref<GameObject>(obj);
}

void GameObject::PlaceInScene(Scene* scene, Transform* parent, bool worldPositionStays) {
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
    scene_ = scene;
    for (Transform* child : transform_->children_) child->gameObject()->SetSceneRecursive(scene);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    bool parentActive =
        transform_->parent_ ? transform_->parent_->gameObject()->activeInHierarchy_ : scene_ != nullptr;
    UpdateActiveInHierarchy(parentActive);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_ && scene_ != nullptr;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        // Awake and OnEnable per component, in order, then the children.
        for (size_t i = 0; i < components_.size(); ++i) {
            ActivateComponent(components_[i]);
            if (!activeInHierarchy_) return;  // a callback deactivated us again
        }
    } else {
        if (Engine* e = Engine::currentOrNull())
            for (Component* c : components_) e->StopRoutinesOf(c);
        for (Component* c : components_) DeactivateComponent(c);
    }
    auto children = transform_->children_;  // callbacks may re-parent
    for (Transform* child : children) {
        if (child->parent_ != transform_) continue;
        child->gameObject()->UpdateActiveInHierarchy(activeInHierarchy_);
    }
}

void GameObject::ActivateComponent(Component* c) {
    if (c->IsDestroyRequested()) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        Engine::current().EnrollComponent(c);
        c->Awake();
        if (!activeInHierarchy_) return;
    }
    if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
        if (!c->started_) Engine::current().QueueStart(c);
    }
}

void GameObject::DeactivateComponent(Component* c) {
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(c);
    owned_.push_back(std::move(component));
    if (activeInHierarchy_) ActivateComponent(c);
    return c;
}

Transform* GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
    Transform* old = transform_;
    Transform* t = replacement.get();
    t->gameObject_ = this;
    t->updatable_ = false;
    t->Adopt(*old);
    auto pos = std::find(components_.begin(), components_.end(), old);
    *pos = t;
    if (Engine* e = Engine::currentOrNull()) e->ForgetComponent(old);
    for (auto& owned : owned_) {
        if (owned.get() == old) {
            old->DetachHandle();
            owned = std::move(replacement);
            break;
        }
    }
    transform_ = t;
    if (activeInHierarchy_) ActivateComponent(t);
    return t;
}

int GameObject::SendMessage(std::string_view message) const {
    int answered = 0;
    auto comps = components_;  // a receiver may add components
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
    return transform_->children_.size();
}
GameObject* GameObject::ChildObject(size_t index) const {
    return transform_->children_[index]->gameObject();
}
GameObject* GameObject::ParentObject() const {
    return transform_->parent_ ? transform_->parent_->gameObject() : nullptr;
}

Ref<GameObject> GameObject::Find(std::string_view name) {
    Ref<GameObject> found;
    Engine::current().ForEachGameObject([&](GameObject& g) {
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
