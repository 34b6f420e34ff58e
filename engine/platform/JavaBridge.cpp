/*
 * Keeps a process-wide table of simulated Java classes, each a set of C++ callables and static
 * values under names, and carries out calls, field accesses and value conversions against it. The
 * built-in classes are written into the table on first access and again on the first access after
 * a reset. Builders fill the table, while the functions in detail look a class up by name, then
 * the member, and run it or throw AndroidJavaException. Instances hold only a class name and their
 * own fields, shared through shared_ptr, so every handle to one instance sees the same fields.
 */
#include "engine/platform/JavaBridge.h"

#include <map>
#include <mutex>

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/platform/AndroidJavaObject.h"

namespace engine {

namespace detail {

// An object holds its class by name, as a JVM object holds a class reference: a class defined again later
// is the one its calls reach, and no class/object ownership cycle can form.
struct JavaInstance {
    std::string className;
    // Filled by writes alone: a field exists once it has been set, and reading it earlier throws
    // NoSuchFieldError. std::less<> lets find take a string_view without building a string.
    std::map<std::string, JavaValue, std::less<>> fields;
};

struct JavaAccess {
    static AndroidJavaObject Make(std::shared_ptr<JavaInstance> i) { return AndroidJavaObject(std::move(i)); }
    static const std::shared_ptr<JavaInstance>& Instance(const AndroidJavaObject& o) { return o.instance_; }
};

// Each name maps to one callable, so Java overloads that differ in their arguments must share it
// and look at the arguments themselves.
struct JavaClassDefinition {
    std::map<std::string, JavaValue, std::less<>> staticFields;
    std::map<std::string, JavaStaticMethod, std::less<>> staticMethods;
    std::map<std::string, JavaMethod, std::less<>> methods;
    JavaConstructor constructor;
};

}  // namespace detail

namespace {

using detail::JavaClassDefinition;
using detail::JavaInstance;

struct Registry {
    std::map<std::string, JavaClassDefinition, std::less<>> classes;
    bool builtInsInstalled = false;
};

Registry& TheRegistry();

// Being noreturn lets functions that return a value or a reference end a failing branch here.
[[noreturn]] void Throw(const std::string& javaException, const std::string& detail) {
    throw AndroidJavaException(javaException + ": " + detail);
}

// The case numbers are the positions of the alternatives in JavaValue::Variant, so a change of
// order there must be repeated here. Position 7, an object, falls to the default.
const char* KindName(const JavaValue::Variant& v) {
    switch (v.index()) {
        case 0:
            return "null";
        case 1:
            return "boolean";
        case 2:
            return "int";
        case 3:
            return "long";
        case 4:
            return "float";
        case 5:
            return "double";
        case 6:
            return "java.lang.String";
        default:
            return "java.lang.Object";
    }
}

void InstallBuiltIns(Registry& r);

Registry& TheRegistry() {
    static Registry registry;
    static std::once_flag once;
    // The hook is added once per process. It swaps in a fresh Registry whose flag is false, so the
    // next access installs the built-ins again and everything user-defined is gone.
    std::call_once(once, [] { Engine::AddResetHook([] { registry = Registry{}; }); });
    if (!registry.builtInsInstalled) {
        // Set before the installation, so that a lookup made while installing would return the
        // registry instead of starting over.
        registry.builtInsInstalled = true;
        InstallBuiltIns(registry);
    }
    return registry;
}

// The reference points into the map. Adding other classes leaves it valid, but removing this class
// or resetting the registry ends it, and redefining the class replaces its contents, so don't hold
// it while running a registered callable.
JavaClassDefinition& ClassOrThrow(std::string_view name) {
    Registry& r = TheRegistry();
    auto it = r.classes.find(name);
    if (it == r.classes.end()) Throw("java.lang.ClassNotFoundException", std::string(name));
    return it->second;
}

// With no engine running, the caller's default stands in for the setting.
bool DeploymentBool(const char* key, bool def) {
    Engine* e = Engine::currentOrNull();
    return e ? e->deployment().Bool(key, def) : def;
}
std::string DeploymentString(const char* key) {
    Engine* e = Engine::currentOrNull();
    return e ? e->deployment().String(key, "") : std::string();
}

// Checks only the count, standing in for Java's choice of method by signature; argument types go
// unchecked.
void RequireArgs(const JavaArgs& args, size_t n, const std::string& method) {
    if (args.size() != n)
        Throw("java.lang.NoSuchMethodError",
              method + " takes " + std::to_string(n) + " argument(s), not " + std::to_string(args.size()));
}

constexpr const char* kActivityClass = "com.crossroads.engine.CrossroadsPlayerActivity";
// Info is a nested class, and Java's binary names join a nested class to its outer one with '$'.
constexpr const char* kAdInfoClass = "com.google.android.gms.ads.identifier.AdvertisingIdClient$Info";
constexpr int kServiceMissing = 1;  // ConnectionResult.SERVICE_MISSING

// Google Play services as the deployment describes them: [google_play] services_available, advertising_id,
// limit_ad_tracking. Read at each call, so a test or a user file can change them.
void InstallBuiltIns(Registry& r) {
    r.classes[kActivityClass].methods["getPackageName"] = [](AndroidJavaObject&, const JavaArgs& args) {
        RequireArgs(args, 0, "getPackageName");
        return JavaValue(DeploymentString("app.identifier"));
    };
    // One activity object is stored here, so repeated reads of the field yield handles to the same
    // instance.
    r.classes[JavaBridge::kPlayerClass].staticFields["currentActivity"] =
        JavaValue(JavaBridge::NewInstance(kActivityClass));

    auto& availability = r.classes[JavaBridge::kGoogleApiAvailability];
    availability.staticFields["sInstance"] =
        JavaValue(JavaBridge::NewInstance(JavaBridge::kGoogleApiAvailability));
    // Looks the field up at call time, so a later write to sInstance changes what this returns.
    availability.staticMethods["getInstance"] = [](const JavaArgs& args) {
        RequireArgs(args, 0, "getInstance");
        return detail::GetStaticField(JavaBridge::kGoogleApiAvailability, "sInstance");
    };
    availability.methods["isGooglePlayServicesAvailable"] = [](AndroidJavaObject&, const JavaArgs& args) {
        RequireArgs(args, 1, "isGooglePlayServicesAvailable");
        // 0 is the success code. For example, services_available = false gives 1, and a missing
        // setting counts as available.
        return JavaValue(DeploymentBool("google_play.services_available", true) ? 0 : kServiceMissing);
    };

    // Read as a JavaValue so that a null id stays null; reading it as a string would turn it into
    // "".
    r.classes[kAdInfoClass].methods["getId"] = [](AndroidJavaObject& self, const JavaArgs& args) {
        RequireArgs(args, 0, "getId");
        return self.Get<JavaValue>("mAdvertisingId");
    };
    r.classes[kAdInfoClass].methods["isLimitAdTrackingEnabled"] = [](AndroidJavaObject& self,
                                                                     const JavaArgs& args) {
        RequireArgs(args, 0, "isLimitAdTrackingEnabled");
        return JavaValue(self.Get<bool>("mLimitAdTrackingEnabled"));
    };
    r.classes[JavaBridge::kAdvertisingIdClient].staticMethods["getAdvertisingIdInfo"] =
        [](const JavaArgs& args) {
            RequireArgs(args, 1, "getAdvertisingIdInfo");
            if (!DeploymentBool("google_play.services_available", true))
                Throw("com.google.android.gms.common.GooglePlayServicesNotAvailableException",
                      "Google Play services are not available");
            // Each call builds a new object from the settings of that moment, so an info already
            // handed out doesn't change with them.
            AndroidJavaObject info = JavaBridge::NewInstance(kAdInfoClass);
            std::string id = DeploymentString("google_play.advertising_id");
            info.Set("mAdvertisingId", id.empty() ? JavaValue() : JavaValue(id));
            info.Set("mLimitAdTrackingEnabled", DeploymentBool("google_play.limit_ad_tracking", false));
            return JavaValue(info);
        };
}

}  // namespace

// ---- values ----

JavaValue::JavaValue(const AndroidJavaObject& object) {
    // An empty handle leaves the variant at monostate, so a null object and a plain null are the
    // same value and isNull needs one test.
    if (auto instance = detail::JavaAccess::Instance(object)) v_ = std::move(instance);
}

bool JavaValue::isNull() const {
    return std::holds_alternative<std::monostate>(v_);
}

// Conversion goes by the stored alternative, not by the number in it: a stored int 40 reads as
// int64_t 40, but a stored int64_t 40 read as int32_t throws. Null becomes an empty handle or an
// empty string, and throws for bool and the numeric types.
template <typename T>
T JavaValue::As() const {
    // Declared to return T so each branch can return it, although Throw never comes back.
    auto mismatch = [&]() -> T {
        Throw("java.lang.ClassCastException",
              std::string(KindName(v_)) + " cannot be read as the requested type");
    };
    if constexpr (std::is_same_v<T, JavaValue>) {
        return *this;
    } else if constexpr (std::is_same_v<T, AndroidJavaObject>) {
        if (isNull()) return AndroidJavaObject();
        if (auto* p = std::get_if<std::shared_ptr<JavaInstance>>(&v_)) return detail::JavaAccess::Make(*p);
        return mismatch();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (isNull()) return std::string();
        if (auto* p = std::get_if<std::string>(&v_)) return *p;
        return mismatch();
    } else if constexpr (std::is_same_v<T, int64_t>) {
        if (auto* p = std::get_if<int64_t>(&v_)) return *p;
        if (auto* p = std::get_if<int32_t>(&v_)) return *p;
        return mismatch();
    } else if constexpr (std::is_same_v<T, double>) {
        if (auto* p = std::get_if<double>(&v_)) return *p;
        if (auto* p = std::get_if<float>(&v_)) return *p;
        return mismatch();
    } else {
        if (auto* p = std::get_if<T>(&v_)) return *p;
        return mismatch();
    }
}

// The template's body is visible only in this file, so a type has to be instantiated here before
// other files can link against As for it.
template JavaValue JavaValue::As<JavaValue>() const;
template bool JavaValue::As<bool>() const;
template int32_t JavaValue::As<int32_t>() const;
template int64_t JavaValue::As<int64_t>() const;
template float JavaValue::As<float>() const;
template double JavaValue::As<double>() const;
template std::string JavaValue::As<std::string>() const;
template AndroidJavaObject JavaValue::As<AndroidJavaObject>() const;

// ---- the registry ----

JavaClassBuilder& JavaClassBuilder::StaticField(std::string name, JavaValue value) {
    // The class is found by name on every builder call, so a builder kept after its class was
    // removed throws ClassNotFoundException. Setting a name again replaces the earlier entry.
    ClassOrThrow(className_).staticFields[std::move(name)] = std::move(value);
    return *this;
}
JavaClassBuilder& JavaClassBuilder::StaticMethod(std::string name, JavaStaticMethod method) {
    ClassOrThrow(className_).staticMethods[std::move(name)] = std::move(method);
    return *this;
}
JavaClassBuilder& JavaClassBuilder::Method(std::string name, JavaMethod method) {
    ClassOrThrow(className_).methods[std::move(name)] = std::move(method);
    return *this;
}
JavaClassBuilder& JavaClassBuilder::Constructor(JavaConstructor constructor) {
    ClassOrThrow(className_).constructor = std::move(constructor);
    return *this;
}

JavaClassBuilder JavaBridge::DefineClass(std::string className) {
    // Overwrites any old definition in place. Existing instances keep their fields and use the new
    // methods from their next call. The name is copied here and moved only on the next line.
    TheRegistry().classes[className] = JavaClassDefinition{};
    return JavaClassBuilder(std::move(className));
}

bool JavaBridge::HasClass(std::string_view className) {
    Registry& r = TheRegistry();
    return r.classes.find(className) != r.classes.end();
}

void JavaBridge::RemoveClass(std::string_view className) {
    Registry& r = TheRegistry();
    // Instances of the class live on with their fields, but calling a method on them throws. A
    // removed built-in stays away until the registry is reset, as the installed flag remains set.
    if (auto it = r.classes.find(className); it != r.classes.end()) r.classes.erase(it);
}

// The name isn't checked here; an unregistered one shows up when a method is called. Skipping the
// lookup also lets the built-ins create instances while the registry is being filled.
AndroidJavaObject JavaBridge::NewInstance(std::string_view className) {
    auto i = std::make_shared<JavaInstance>();
    i->className = std::string(className);
    return detail::JavaAccess::Make(std::move(i));
}

namespace detail {

void RequireClass(std::string_view className) {
    ClassOrThrow(className);
}

// Needs a non-null self, which it dereferences without a test.
const std::string& InstanceClassName(const std::shared_ptr<JavaInstance>& self) {
    return self->className;
}

std::shared_ptr<JavaInstance> Construct(std::string_view className, const JavaArgs& args) {
    // Copied, because the constructor may redefine or remove its own class while it runs.
    JavaConstructor constructor = ClassOrThrow(className).constructor;
    // A class with no constructor accepts an empty argument list, like Java's default constructor,
    // and refuses any arguments.
    if (!constructor && !args.empty())
        Throw("java.lang.NoSuchMethodError", std::string(className) + ".<init> with arguments");
    AndroidJavaObject self = JavaBridge::NewInstance(className);
    if (constructor) constructor(self, args);
    return JavaAccess::Instance(self);
}

JavaValue CallInstance(const std::shared_ptr<JavaInstance>& self, std::string_view method,
                       const JavaArgs& args) {
    if (!self) Throw("java.lang.NullPointerException", "call of " + std::string(method) + " on null");
    // Copied out: the method may define classes and so change the registry under it.
    JavaMethod fn;
    {
        JavaClassDefinition& cls = ClassOrThrow(self->className);
        auto it = cls.methods.find(method);
        if (it == cls.methods.end())
            Throw("java.lang.NoSuchMethodError", self->className + "." + std::string(method));
        fn = it->second;
    }
    // Shares the instance, so fields the method sets stay set for the caller, and the instance
    // lives at least until the call ends.
    AndroidJavaObject target = JavaAccess::Make(self);
    return fn(target, args);
}

JavaValue GetInstanceField(const std::shared_ptr<JavaInstance>& self, std::string_view field) {
    if (!self) Throw("java.lang.NullPointerException", "read of " + std::string(field) + " on null");
    // Looks only at the instance, so fields stay readable even after the class has been removed.
    auto it = self->fields.find(field);
    if (it == self->fields.end())
        Throw("java.lang.NoSuchFieldError", self->className + "." + std::string(field));
    return it->second;
}

void SetInstanceField(const std::shared_ptr<JavaInstance>& self, std::string_view field, JavaValue value) {
    if (!self) Throw("java.lang.NullPointerException", "write of " + std::string(field) + " on null");
    // Creates the field if it is new; a later write may store a value of another type.
    self->fields[std::string(field)] = std::move(value);
}

JavaValue CallStatic(std::string_view className, std::string_view method, const JavaArgs& args) {
    JavaStaticMethod fn;
    {
        JavaClassDefinition& cls = ClassOrThrow(className);
        auto it = cls.staticMethods.find(method);
        if (it == cls.staticMethods.end())
            Throw("java.lang.NoSuchMethodError",
                  std::string(className) + "." + std::string(method) + " (static)");
        // Copied out for the same reason as in CallInstance: the method may alter the definition
        // that holds it.
        fn = it->second;
    }
    return fn(args);
}

JavaValue GetStaticField(std::string_view className, std::string_view field) {
    JavaClassDefinition& cls = ClassOrThrow(className);
    auto it = cls.staticFields.find(field);
    if (it == cls.staticFields.end())
        Throw("java.lang.NoSuchFieldError", std::string(className) + "." + std::string(field) + " (static)");
    // Returned as a copy, though a copied object value still refers to the same instance.
    return it->second;
}

void SetStaticField(std::string_view className, std::string_view field, JavaValue value) {
    // The class must exist, unlike for an instance write, but the field is created if absent.
    ClassOrThrow(className).staticFields[std::string(field)] = std::move(value);
}

}  // namespace detail

}  // namespace engine
