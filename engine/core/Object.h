#pragma once
// The base of every engine object (game objects and components): a unique instance id, and the handle that
// references share. Objects are created and owned by the engine; code keeps Ref<T> to them. Their memory
// comes from the engine's block pools (one pool per size, core/BlockPool.h), so objects made one after the
// other lie side by side.
#include <cstddef>
#include <new>
#include <string>

#include "engine/core/BlockPool.h"
#include "engine/core/ObjectHandle.h"

namespace engine {

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    static void* operator new(size_t bytes) { return detail::AllocateObjectBytes(bytes); }
    static void operator delete(void* p, size_t bytes) { detail::FreeObjectBytes(p, bytes); }
    // Types aligned beyond the heap's guarantee come from the heap.
    static void* operator new(size_t bytes, std::align_val_t align) { return ::operator new(bytes, align); }
    static void operator delete(void* p, size_t, std::align_val_t align) { ::operator delete(p, align); }

    int GetInstanceID() const { return instanceId_; }

    // Whether Destroy has been requested (the object still answers until the end of the frame).
    bool IsDestroyRequested() const { return destroyRequested_; }

    // The object's cell, kept for as long as the object lives: its address is a stable identity (delegates
    // guard with it, and tables key pairs of objects by it).
    ObjectHandle* HandleForDelegate() const;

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
    HandleRef handle() const { return HandleRef(AcquireHandle()); }
    // The object's cell, made on first use.
    ObjectHandle* AcquireHandle() const {
        if (!handle_) handle_ = ObjectHandle::Make(const_cast<Object*>(this));
        return handle_;
    }

protected:
    Object();

private:
    friend class Engine;
    friend class GameObject;
    friend class Component;
    friend struct ObjectHandle;
    void DetachHandle();  // at teardown: every reference now tests false

    mutable ObjectHandle* handle_ = nullptr;  // not counted, except once pinned
    int instanceId_;
    bool destroyRequested_ : 1 = false;
    mutable bool handlePinned_ : 1 = false;  // HandleForDelegate holds one count on the cell
};

}  // namespace engine
