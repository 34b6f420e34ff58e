#pragma once
// The shared base of the framework's process-wide managers (the action manager, the object pool, ...): one
// live component per class, created on first use on its own object that survives scene loads, and
// unavailable once the application is quitting.
//
//   class ObjectPool : public OrbKit::Singleton<ObjectPool> { ... };
//   if (auto pool = ObjectPool::Instance()) pool->IPreload("prefabs/Coin", 5);
//
// Instance() is none once m_ShuttingDown is set: on OnApplicationQuit and when the component is destroyed
// (a derived class may replace OnDestroy; the action manager does, so that a destroyed manager is simply
// made again on the next request). The three class-level fields are per derived class and are reset when
// an engine is torn down, so that every engine starts with no instance and no shutting-down flag.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace OrbKit {

namespace detail {
// The full type name with dots between namespaces and class ("OrbKit.Actions.OrbActionManager"), as
// objects are looked up by name; the mangled name when it cannot be demangled.
inline std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    if (status != 0 || !name) return type.name();
    std::string dotted;
    for (const char* c = name.get(); *c; ++c) {
        if (c[0] == ':' && c[1] == ':') {
            dotted += '.';
            ++c;
        } else {
            dotted += *c;
        }
    }
    return dotted;
}
}  // namespace detail

template <typename T>
class Singleton : public engine::Component {
public:
    // The live instance, made on first use; none while the application is quitting or once the instance
    // was destroyed (unless the derived class replaced OnDestroy).
    static engine::Ref<T> Instance();
    static bool IsShuttingDown() { return m_ShuttingDown; }

    void OnApplicationQuit() override { m_ShuttingDown = true; }
    void OnDestroy() override { m_ShuttingDown = true; }

protected:
    Singleton() = default;

    static inline bool m_ShuttingDown = false;
    // Recursive: creating the instance runs its Awake, which may itself ask for the instance.
    static inline std::recursive_mutex m_Lock;
    static inline engine::Ref<T> m_Instance;

private:
    static void RegisterResetOnce();
};

template <typename T>
engine::Ref<T> Singleton<T>::Instance() {
    RegisterResetOnce();
    if (m_ShuttingDown) return {};
    // The live instance is read without the lock (engine objects belong to the main thread anyway); the lock
    // guards looking it up and making it.
    if (m_Instance) return m_Instance;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (m_Instance) return m_Instance;
    engine::Engine* running = engine::Engine::currentOrNull();
    if (!running) return {};
    engine::Ref<T> found = engine::FindObjectOfType<T>();
    if (!found) {
        auto holder = engine::GameObject::Create(detail::FullTypeName(typeid(T)) + " (Singleton)");
        found = holder->template AddComponent<T>();
        engine::Object::DontDestroyOnLoad(holder.get());
    }
    m_Instance = found;
    return m_Instance;
}

template <typename T>
void Singleton<T>::RegisterResetOnce() {
    static const bool registered = [] {
        engine::Engine::AddResetHook([] {
            m_ShuttingDown = false;
            m_Instance = engine::Ref<T>();
        });
        return true;
    }();
    (void)registered;
}

}  // namespace OrbKit
