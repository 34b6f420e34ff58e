#pragma once
// A callable with an identity, so that an Event can remove exactly what was added.
//
//   Delegate<void()> a(this, &Coin::OnPicked);   // equal to any other made from (this, &Coin::OnPicked)
//   Delegate<void()> b([] { ... });              // equal only to its own copies
//   Delegate<void()> c(&FreeFunction);           // equal to any other made from the same function
//
// A delegate bound to an engine object (a component, a game object) does nothing once that object has been
// torn down, instead of calling into freed memory.
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/ObjectHandle.h"

namespace engine {

template <typename Sig>
class Delegate;

namespace detail {
uint64_t NextDelegateId();
}

template <typename R, typename... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    // From a lambda or any other function object: its identity is shared only by its copies.
    template <typename F>
    requires(!std::is_same_v<std::decay_t<F>, Delegate> && !std::is_pointer_v<std::decay_t<F>> &&
             std::is_invocable_r_v<R, F&, Args...>) Delegate(F&& f)
        : fn_(std::forward<F>(f)), lambdaId_(detail::NextDelegateId()) {}

    // From a free function: equal to every delegate of the same function.
    Delegate(R (*function)(Args...)) : fn_(function) {
        if (function) SetMethodBytes(function, nullptr);
    }

    // From an object and one of its member functions: equal to every delegate of the same pair.
    template <typename C>
    Delegate(C* object, R (C::*method)(Args...)) {
        Bind(object, method);
    }
    template <typename C>
    Delegate(C* object, R (C::*method)(Args...) const) {
        Bind(object, method);
    }

    R operator()(Args... args) const {
        if (!fn_ || (guarded_ && !guard_.Alive())) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return fn_(std::forward<Args>(args)...);
    }

    explicit operator bool() const { return static_cast<bool>(fn_); }

    bool operator==(const Delegate& other) const {
        if (!fn_ || !other.fn_) return !fn_ && !other.fn_;
        if (lambdaId_ != 0 || other.lambdaId_ != 0) return lambdaId_ == other.lambdaId_;
        return object_ == other.object_ && methodType_ == other.methodType_ &&
               (methodType_ == nullptr || *methodType_ == *other.methodType_) && method_ == other.method_;
    }

private:
    template <typename C, typename M>
    void Bind(C* object, M method) {
        if (!object || !method) return;
        if constexpr (requires { object->HandleForDelegate(); }) {
            guard_ = HandleRef(object->HandleForDelegate());
            guarded_ = true;
        }
        fn_ = [object, method](Args... args) -> R { return (object->*method)(std::forward<Args>(args)...); };
        SetMethodBytes(method, object);
    }

    template <typename M>
    void SetMethodBytes(M method, const void* object) {
        static_assert(sizeof(M) <= sizeof(method_), "member function pointer too large");
        std::memcpy(method_.data(), &method, sizeof(M));
        methodType_ = &typeid(M);
        object_ = object;
    }

    std::function<R(Args...)> fn_;
    uint64_t lambdaId_ = 0;
    const void* object_ = nullptr;
    const std::type_info* methodType_ = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method_{};
    HandleRef guard_;
    bool guarded_ = false;
};

}  // namespace engine
