#pragma once
// The stand-in for the Android Java bridge: Java classes are simulated in C++ and registered by name, and
// game code reaches them through AndroidJavaClass / AndroidJavaObject exactly as it would reach real ones.
//
//   JavaBridge::DefineClass("com.example.Vibrator")
//       .StaticField("DEFAULT_MS", 40)
//       .StaticMethod("create", [](const JavaArgs&) { return
//       JavaValue(JavaBridge::NewInstance("com.example.Vibrator")); }) .Method("vibrate",
//       [](AndroidJavaObject& self, const JavaArgs& args) {
//           self.Set("lastMs", args.at(0).As<int>());
//           return JavaValue();
//       });
//
// Always present (made from the deployment settings, see assets/config/default.toml):
//   "com.crossroads.engine.CrossroadsPlayer"                  static field "currentActivity"
//   "com.google.android.gms.common.GoogleApiAvailability"     static "getInstance",
//   "isGooglePlayServicesAvailable"(activity) -> int, 0 = available
//   "com.google.android.gms.ads.identifier.AdvertisingIdClient" static "getAdvertisingIdInfo"(activity) ->
//   info with
//                                                             "getId" -> string (null when none),
//                                                             "isLimitAdTrackingEnabled" -> bool
// Registrations belong to the running engine: they are cleared when it shuts down.
// A call that Java would refuse (unknown class, method or field, a result of another type, a call on null)
// throws AndroidJavaException, as the real bridge does; nothing is caught on the way.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

class AndroidJavaObject;

namespace detail {
struct JavaInstance;
}

// A Java exception reaching the caller; what() starts with the Java exception's class name
// ("java.lang.NoSuchMethodError: ...").
class AndroidJavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One Java value: null, boolean, int, long, float, double, String, or an object.
class JavaValue {
public:
    using Variant = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string,
                                 std::shared_ptr<detail::JavaInstance>>;

    JavaValue() = default;
    JavaValue(std::nullptr_t) {}
    JavaValue(bool v) : v_(v) {}
    JavaValue(int32_t v) : v_(v) {}
    JavaValue(int64_t v) : v_(v) {}
    JavaValue(long long v) : v_(static_cast<int64_t>(v)) {}
    JavaValue(float v) : v_(v) {}
    JavaValue(double v) : v_(v) {}
    JavaValue(std::string v) : v_(std::move(v)) {}
    JavaValue(const char* v) : v_(std::string(v)) {}
    JavaValue(const AndroidJavaObject& object);

    bool isNull() const;
    // The value as T (bool, int, int64_t, float, double, std::string, AndroidJavaObject); an int widens to
    // a long and a float to a double, a null string reads as "". Anything else throws
    // AndroidJavaException (java.lang.ClassCastException).
    template <typename T>
    T As() const;
    const Variant& variant() const { return v_; }

private:
    Variant v_;
};

using JavaArgs = std::vector<JavaValue>;
using JavaStaticMethod = std::function<JavaValue(const JavaArgs&)>;
using JavaMethod = std::function<JavaValue(AndroidJavaObject& self, const JavaArgs&)>;
using JavaConstructor = std::function<void(AndroidJavaObject& self, const JavaArgs&)>;

// Adds to the definition of one simulated class.
class JavaClassBuilder {
public:
    JavaClassBuilder& StaticField(std::string name, JavaValue value);
    JavaClassBuilder& StaticMethod(std::string name, JavaStaticMethod method);
    JavaClassBuilder& Method(std::string name, JavaMethod method);
    JavaClassBuilder& Constructor(JavaConstructor constructor);

private:
    friend class JavaBridge;
    explicit JavaClassBuilder(std::string className) : className_(std::move(className)) {}
    std::string className_;
};

class JavaBridge {
public:
    static constexpr const char* kPlayerClass = "com.crossroads.engine.CrossroadsPlayer";
    static constexpr const char* kGoogleApiAvailability =
        "com.google.android.gms.common.GoogleApiAvailability";
    static constexpr const char* kAdvertisingIdClient =
        "com.google.android.gms.ads.identifier.AdvertisingIdClient";

    // A new, empty definition under that name (replacing an earlier one, built-ins included).
    static JavaClassBuilder DefineClass(std::string className);
    static bool HasClass(std::string_view className);
    static void RemoveClass(std::string_view className);
    // An instance of a registered class, without running its constructor (for simulated classes).
    static AndroidJavaObject NewInstance(std::string_view className);
};

}  // namespace engine
