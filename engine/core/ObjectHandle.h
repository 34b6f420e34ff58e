#pragma once
// The shared cell between an engine object and every reference to it. The object clears `object` when it
// is torn down; references then test as false. Reference counting is plain (not atomic): engine objects
// live on the main thread only. An object makes its cell when the first reference to it is taken, and the
// cell goes when the last reference does (a live object then makes a new one when asked again): the many
// objects nobody holds a reference to carry none.
#include <cstdint>

namespace engine {

class Object;

struct ObjectHandle {
    Object* object = nullptr;
    uint32_t refs = 0;

    // The handle of "no object": a reference that points nowhere points here, so that testing any reference
    // is one load and one compare.
    static ObjectHandle* Null();
    // A new cell for object, with no references yet.
    static ObjectHandle* Make(Object* object);
    // The last reference has gone: frees the cell (a live object forgets it).
    static void ReleaseLast(ObjectHandle* h);
};

// Counts a reference to a handle; the last one frees it.
class HandleRef {
public:
    HandleRef() : h_(ObjectHandle::Null()) {}
    explicit HandleRef(ObjectHandle* h) : h_(h ? h : ObjectHandle::Null()) { ++h_->refs; }
    HandleRef(const HandleRef& o) : h_(o.h_) { ++h_->refs; }
    HandleRef(HandleRef&& o) noexcept : h_(o.h_) { o.h_ = ObjectHandle::Null(), ++o.h_->refs; }
    HandleRef& operator=(const HandleRef& o) {
        ++o.h_->refs;
        Release();
        h_ = o.h_;
        return *this;
    }
    HandleRef& operator=(HandleRef&& o) noexcept {
        if (this != &o) {
            Release();
            h_ = o.h_;
            o.h_ = ObjectHandle::Null();
            ++o.h_->refs;
        }
        return *this;
    }
    ~HandleRef() { Release(); }

    bool Alive() const { return h_->object != nullptr; }
    Object* Get() const { return h_->object; }
    ObjectHandle* Handle() const { return h_; }
    explicit operator bool() const { return Alive(); }

private:
    void Release() {
        if (--h_->refs == 0) ObjectHandle::ReleaseLast(h_);
    }
    ObjectHandle* h_;
};

}  // namespace engine
