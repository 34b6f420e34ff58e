#pragma once
// References to Java classes and objects through the Java bridge (see JavaBridge.h for the simulated
// classes behind them). Calls are typed by their result.
//
//   AndroidJavaClass player("com.crossroads.engine.CrossroadsPlayer");
//   AndroidJavaObject activity = player.GetStatic<AndroidJavaObject>("currentActivity");
//   AndroidJavaClass availability("com.google.android.gms.common.GoogleApiAvailability");
//   int status = availability.CallStatic<AndroidJavaObject>("getInstance")
//                    .Call<int>("isGooglePlayServicesAvailable", activity);
//
// Everything a real bridge would refuse throws AndroidJavaException.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/platform/JavaBridge.h"

namespace engine {

namespace detail {
struct JavaAccess;
JavaValue CallInstance(const std::shared_ptr<JavaInstance>& self, std::string_view method,
                       const JavaArgs& args);
JavaValue GetInstanceField(const std::shared_ptr<JavaInstance>& self, std::string_view field);
void SetInstanceField(const std::shared_ptr<JavaInstance>& self, std::string_view field, JavaValue value);
std::shared_ptr<JavaInstance> Construct(std::string_view className, const JavaArgs& args);
const std::string& InstanceClassName(const std::shared_ptr<JavaInstance>& self);
JavaValue CallStatic(std::string_view className, std::string_view method, const JavaArgs& args);
JavaValue GetStaticField(std::string_view className, std::string_view field);
void SetStaticField(std::string_view className, std::string_view field, JavaValue value);
void RequireClass(std::string_view className);
}  // namespace detail

class AndroidJavaObject {
public:
    AndroidJavaObject() = default;  // Java's null
    // `new className(args...)`: runs the class's registered constructor (a class without one takes no
    // arguments).
    template <typename... A>
    explicit AndroidJavaObject(std::string_view className, A&&... args)
        : instance_(detail::Construct(className, JavaArgs{JavaValue(std::forward<A>(args))...})) {}

    template <typename R = void, typename... A>
    R Call(std::string_view method, A&&... args) const {
        JavaValue result =
            detail::CallInstance(instance_, method, JavaArgs{JavaValue(std::forward<A>(args))...});
        if constexpr (!std::is_void_v<R>) return result.As<R>();
    }
    template <typename R>
    R Get(std::string_view field) const {
        return detail::GetInstanceField(instance_, field).As<R>();
    }
    template <typename V>
    void Set(std::string_view field, V&& value) const {
        detail::SetInstanceField(instance_, field, JavaValue(std::forward<V>(value)));
    }

    bool isNull() const { return !instance_; }
    explicit operator bool() const { return instance_ != nullptr; }
    // The Java class name; "" for null.
    std::string className() const { return instance_ ? detail::InstanceClassName(instance_) : std::string(); }
    // Same Java object.
    bool operator==(const AndroidJavaObject& o) const { return instance_ == o.instance_; }

private:
    friend struct detail::JavaAccess;
    explicit AndroidJavaObject(std::shared_ptr<detail::JavaInstance> instance)
        : instance_(std::move(instance)) {}
    std::shared_ptr<detail::JavaInstance> instance_;
};

class AndroidJavaClass {
public:
    // Throws AndroidJavaException (java.lang.ClassNotFoundException) for a class nobody registered.
    explicit AndroidJavaClass(std::string className) : className_(std::move(className)) {
        detail::RequireClass(className_);
    }

    template <typename R = void, typename... A>
    R CallStatic(std::string_view method, A&&... args) const {
        JavaValue result =
            detail::CallStatic(className_, method, JavaArgs{JavaValue(std::forward<A>(args))...});
        if constexpr (!std::is_void_v<R>) return result.As<R>();
    }
    template <typename R>
    R GetStatic(std::string_view field) const {
        return detail::GetStaticField(className_, field).As<R>();
    }
    template <typename V>
    void SetStatic(std::string_view field, V&& value) const {
        detail::SetStaticField(className_, field, JavaValue(std::forward<V>(value)));
    }
    const std::string& className() const { return className_; }

private:
    std::string className_;
};

}  // namespace engine
