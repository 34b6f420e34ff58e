#pragma once
// OrbJSONRef: the shared handle of the JSON tree's values, member tables and element lists. Each of them
// carries its own reference count (no separate control block), so a handle is one pointer wide. Copying a
// handle shares the value; the value is destroyed, and its memory goes back to the node pool, when the last
// handle to it is released, from whichever thread that happens on (the counts are atomic).
//
//   OrbJSONObjectPtr a = OrbJSONObject::Make(std::int64_t{1});
//   OrbJSONObjectPtr b = a;             // the same value, now held twice
//   b.reset();                          // a still holds it
//   if (a && a != nullptr) a->l();      // 1
#include <cstddef>
#include <utility>

namespace OrbKit::Utils {

class OrbJSONObject;
class OrbJSONDictionary;
class OrbJSONList;

// The counting, defined beside each counted type.
void OrbJSONRetain(const OrbJSONObject* value) noexcept;
void OrbJSONRelease(const OrbJSONObject* value) noexcept;
long OrbJSONUseCount(const OrbJSONObject* value) noexcept;
void OrbJSONRetain(const OrbJSONDictionary* value) noexcept;
void OrbJSONRelease(const OrbJSONDictionary* value) noexcept;
long OrbJSONUseCount(const OrbJSONDictionary* value) noexcept;
void OrbJSONRetain(const OrbJSONList* value) noexcept;
void OrbJSONRelease(const OrbJSONList* value) noexcept;
long OrbJSONUseCount(const OrbJSONList* value) noexcept;

template <typename T>
class OrbJSONRef {
public:
    using element_type = T;

    constexpr OrbJSONRef() noexcept = default;
    constexpr OrbJSONRef(std::nullptr_t) noexcept {}
    OrbJSONRef(const OrbJSONRef& other) noexcept : _p(other._p) {
        if (_p != nullptr) OrbJSONRetain(_p);
    }
    OrbJSONRef(OrbJSONRef&& other) noexcept : _p(std::exchange(other._p, nullptr)) {}
    ~OrbJSONRef() {
        if (_p != nullptr) OrbJSONRelease(_p);
    }
    OrbJSONRef& operator=(const OrbJSONRef& other) noexcept {
        OrbJSONRef(other).swap(*this);
        return *this;
    }
    OrbJSONRef& operator=(OrbJSONRef&& other) noexcept {
        OrbJSONRef(std::move(other)).swap(*this);
        return *this;
    }
    OrbJSONRef& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }

    // Takes over one reference that the caller already counted (a freshly made value starts with one).
    static OrbJSONRef Adopt(T* value) noexcept {
        OrbJSONRef ref;
        ref._p = value;
        return ref;
    }
    // Shares a value known only by its address (it must be alive and counted).
    static OrbJSONRef Share(T* value) noexcept {
        if (value != nullptr) OrbJSONRetain(value);
        return Adopt(value);
    }
    // Gives up the handle's reference without releasing it.
    T* Detach() noexcept { return std::exchange(_p, nullptr); }

    T* get() const noexcept { return _p; }
    T& operator*() const noexcept { return *_p; }
    T* operator->() const noexcept { return _p; }
    explicit operator bool() const noexcept { return _p != nullptr; }
    void reset() noexcept { OrbJSONRef().swap(*this); }
    void swap(OrbJSONRef& other) noexcept { std::swap(_p, other._p); }
    long use_count() const noexcept { return _p != nullptr ? OrbJSONUseCount(_p) : 0; }

    friend bool operator==(const OrbJSONRef& a, const OrbJSONRef& b) noexcept { return a._p == b._p; }
    friend bool operator==(const OrbJSONRef& a, std::nullptr_t) noexcept { return a._p == nullptr; }

private:
    T* _p = nullptr;
};

using OrbJSONObjectPtr = OrbJSONRef<OrbJSONObject>;

}  // namespace OrbKit::Utils
