#pragma once
// The base of everything attached to a game object. The engine calls the life-cycle operations at fixed
// points of the frame (see engine/README.md); override the ones you need.
//
//   class Spinner : public engine::Component {
//   public:
//       float speed = 90;
//       void Update() override { transform()->Rotate({0, 0, speed * engine::Time::deltaTime()}); }
//   };
//   auto spinner = obj->AddComponent<Spinner>();
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;

// The base types that per-frame walks look for among an object's components (the UI's drawing and hit
// passes visit every component of every widget): they test this tag instead of a run-time type cast.
// A type derived from one of them carries its base's tag.
enum class ComponentKind : uint8_t { Other, Canvas, CanvasScaler, CanvasGroup, RectMask, Graphic };

class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;  // inline, in GameObject.h
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Disabled components get no Update/LateUpdate; OnEnable/OnDisable follow the flag.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Routines run on behalf of this component; they end when its object is deactivated or destroyed.
    // A routine runs up to its first wait inside StartRoutine. Starting one on an inactive object logs an
    // error and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();

    // Defined in GameObject.h.
    template <typename T>
    Ref<T> GetComponent() const;
    void SendMessage(std::string_view message) const;

    // Life cycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    ComponentKind kind() const { return kind_; }

    ~Component() override;

protected:
    Component() = default;
    explicit Component(ComponentKind kind) : kind_(kind) {}

private:
    friend class GameObject;
    friend class Engine;
    friend class ComponentList;
    friend class Transform;
    // The frame's loops read these flags, the object and the list places together: with the object's own
    // fields they make the first 52 bytes, so that a small component's own fields share its first line.
    bool enabled_ : 1 = true;
    bool awoken_ : 1 = false;
    bool started_ : 1 = false;
    bool enabledCalled_ : 1 = false;  // OnEnable delivered and not yet matched by OnDisable
    bool queuedForStart_ : 1 = false;
    bool updatable_ : 1 = true;     // transforms never take part in the update loops
    bool hasRoutines_ : 1 = false;  // the engine keeps a list of this component's unfinished routines
    ComponentKind kind_ = ComponentKind::Other;
    // Which per-frame operations the concrete type overrides (all, when unknown): the loops skip the rest.
    uint8_t callbacks_ : 3 = kAllCallbacks;
    // The spare bits of that byte hold two flags of a transform, which keeps a transform within 112 bytes:
    // whether it is the UI's rectangle, and whether it overrides OnTransformChanged (any transform that
    // replaced an object's original one).
    bool transformIsRect_ : 1 = false;
    bool transformNotifies_ : 1 = false;
    GameObject* gameObject_ = nullptr;
    Component* next_ = nullptr;  // the object's next component (the object's list starts at its transform)
    // Where this component sits in the engine's update and late lists, and in its fixed list or start
    // queue (kNoSlot: not in it): a teardown reaches them without walking the lists. The third place is
    // the fixed list's for a type with FixedUpdate and the start queue's for every other (the engine keeps
    // the start-queue places of the few with FixedUpdate): the component's own fields then begin at byte
    // 52, where a first field of 4 bytes fills what would be padding.
    static constexpr uint32_t kNoSlot = UINT32_MAX;
    uint32_t listSlots_[3] = {kNoSlot, kNoSlot, kNoSlot};

public:
    static constexpr uint8_t kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4, kAllCallbacks = 7;
    template <typename T>
    static constexpr uint8_t CallbacksOf();
};

// An object's components in order, the transform first: a view of the object's list (the components link
// to each other, so an object's list costs no block of its own).
class ComponentList {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Component*;
        using difference_type = std::ptrdiff_t;
        using pointer = Component* const*;
        using reference = Component* const&;
        iterator() = default;
        explicit iterator(Component* at) : at_(at) {}
        Component* const& operator*() const { return at_; }
        iterator& operator++() {
            at_ = at_->next_;
            return *this;
        }
        iterator operator++(int) {
            iterator was = *this;
            ++*this;
            return was;
        }
        bool operator==(const iterator& o) const { return at_ == o.at_; }

    private:
        Component* at_ = nullptr;
    };

    explicit ComponentList(Component* first) : first_(first) {}
    iterator begin() const { return iterator(first_); }
    iterator end() const { return iterator(); }
    bool empty() const { return first_ == nullptr; }
    Component* front() const { return first_; }
    size_t size() const {
        size_t n = 0;
        for (Component* c = first_; c; c = c->next_) ++n;
        return n;
    }
    // Walks from the front: for the few components of one object.
    Component* operator[](size_t index) const {
        Component* c = first_;
        while (index--) c = c->next_;
        return c;
    }

private:
    Component* first_;
};

// An operation that is not accessible from here (declared private in T) counts as overridden.
template <typename T>
constexpr uint8_t Component::CallbacksOf() {
    uint8_t mask = 0;
    if constexpr (requires { &T::Update; }) {
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kUpdate;
    } else {
        mask |= kUpdate;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= kLateUpdate;
    } else {
        mask |= kLateUpdate;
    }
    if constexpr (requires { &T::FixedUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= kFixedUpdate;
    } else {
        mask |= kFixedUpdate;
    }
    return mask;
}

}  // namespace engine

// Component::transform() reads the object's transform: inline, with the object's definition.
#include "engine/core/GameObject.h"
