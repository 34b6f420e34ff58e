#pragma once
// The base of every engine object (game objects and components): a unique instance id, and the handle that
// references share. Objects are created and owned by the engine; code keeps Ref<T> to them.
#include <string>

#include "engine/core/ObjectHandle.h"

namespace engine {

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    int GetInstanceID() const { return instanceId_; }

    // Whether Destroy has been requested (the object still answers until the end of the frame).
    bool IsDestroyRequested() const { return destroyRequested_; }

    ObjectHandle* HandleForDelegate() const { return handle_.Handle(); }

    // Tears the object down at the end of this frame, or after delaySeconds of game time. Destroying a
    // game object destroys its children; destroying a component removes it from its object.
    static void Destroy(Object* obj, float delaySeconds = 0.0f);
    template <typename R>
    requires requires(R r) { r.get(); }
    static void Destroy(const R& ref, float delaySeconds = 0.0f) {
        Destroy(static_cast<Object*>(ref.get()), delaySeconds);
    }
    // Keeps a root game object (or the object of a component) alive across scene loads.
    static void DontDestroyOnLoad(Object* obj);
    const HandleRef& handle() const { return handle_; }

protected:
    Object();

private:
    friend class Engine;
    friend class GameObject;
    friend class Component;
    void DetachHandle();  // at teardown: every reference now tests false

    HandleRef handle_;
    int instanceId_;
    bool destroyRequested_ = false;
};

}  // namespace engine
