#pragma once
// A reference to an engine object that tests as false once the object has been torn down, instead of
// dangling. Copyable and comparable; a test is one load and one compare.
//
//   Ref<Button> button = obj->GetComponent<Button>();
//   if (button) button->onClick.Add(...);
//   Ref<Component> any = button;                     // upcasts implicitly
//   Ref<Button> again = any.As<Button>();            // checked downcast (empty when it is not a Button)
#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : h_(object ? object->AcquireHandle() : nullptr) {}
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : h_(other.h_) {}

    T* get() const { return static_cast<T*>(static_cast<Object*>(h_.Get())); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return h_.Alive(); }

    // Downcast; empty when the object is gone or of another type.
    template <typename U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(static_cast<Object*>(h_.Get())));
    }

    // Same object (also once both are gone: two references to one destroyed object stay equal).
    template <typename U>
    bool operator==(const Ref<U>& o) const {
        return h_.Handle() == o.h_.Handle();
    }
    bool operator==(std::nullptr_t) const { return !h_.Alive(); }
    bool operator==(const T* o) const { return get() == o && (o != nullptr || !h_.Alive()); }

    // Stays the object's for its whole life (the object keeps its cell from now on), so tables may key by
    // it without holding a reference.
    const void* identity() const {
        if (const Object* o = h_.Get()) o->HandleForDelegate();
        return h_.Handle();
    }

private:
    template <typename U>
    friend class Ref;
    HandleRef h_;
};

}  // namespace engine

template <typename T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept {
        return std::hash<const void*>()(r.identity());
    }
};
