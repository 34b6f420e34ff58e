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
#include <cstdint>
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
    Transform* transform() const;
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

protected:
    Component() = default;
    explicit Component(ComponentKind kind) : kind_(kind) {}

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool queuedForStart_ = false;
    bool updatable_ = true;  // transforms never take part in the update loops
    ComponentKind kind_ = ComponentKind::Other;
    // Where this component sits in the engine's update, late, fixed and start lists (kNoSlot: not in
    // it), and its routines that have not finished: a teardown reaches both without walking the lists.
    static constexpr uint32_t kNoSlot = UINT32_MAX;
    uint32_t listSlots_[4] = {kNoSlot, kNoSlot, kNoSlot, kNoSlot};
    std::vector<detail::RoutineState*> routineStates_;
    // Which per-frame operations the concrete type overrides (all, when unknown): the loops skip the rest.
    uint8_t callbacks_ = kAllCallbacks;

public:
    static constexpr uint8_t kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4, kAllCallbacks = 7;
    template <typename T>
    static constexpr uint8_t CallbacksOf();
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
