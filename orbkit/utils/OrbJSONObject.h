#pragma once
// OrbJSONObject: one JSON value as OrbJSON reads it, with typed getters that take defaults and simple
// editing of objects and arrays. A wrapper holds exactly one value: a dictionary or a list of further
// wrappers, a string, a 64-bit integer, a double, a boolean, or (when code builds it) an unsigned integer,
// a float or another wrapper. JSON null is never wrapped: it is a null OrbJSONObjectPtr in its container.
// A wrapper may also hold nothing at all (isNull()).
//
//   OrbJSONObjectPtr message = OrbJSONObject::CreateDict();
//   message->Set("event", "level_win");
//   message->Set("level", 3);
//   OrbJSONObjectPtr names = OrbJSONObject::CreateList();
//   names->Add("a");
//   message->Set("names", names);
//   int level = message->GetInt("level", 0);          // 3
//   std::string text = message->ToString();           // {"event":"level_win","level":3,"names":["a"]}
//
// Errors (all derive from OrbJSONError):
//   OrbJSONConversionError - a typed getter cannot convert the held value (bad text, overflow, a container);
//   OrbJSONUsageError      - a key operation on a wrapper that holds no dictionary, an index operation on
//                            one that holds no list, or the text form of a wrapper that holds nothing.
#include <concepts>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "orbkit/utils/OrbJSONDictionary.h"
#include "orbkit/utils/OrbJSONList.h"
#include "orbkit/utils/OrbJSONNodePool.h"
#include "orbkit/utils/OrbJSONRef.h"

namespace OrbKit::Utils {

class OrbJSONError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class OrbJSONConversionError : public OrbJSONError {
public:
    using OrbJSONError::OrbJSONError;
};
class OrbJSONUsageError : public OrbJSONError {
public:
    using OrbJSONError::OrbJSONError;
};

// Storage: a wrapper is 16 bytes in the node pool: its reference count, its kind, and either a number, a
// boolean, the address of what it holds (a table, a list, another wrapper) or text. Text of up to
// kInlineText bytes sits in the wrapper itself; the reader (and MakeText) put longer text right behind the
// wrapper in the same block; a wrapper built from a std::string keeps longer text in a block of its own.
// Wrappers are made by Make (or on the stack); copies of the handle share them.
class alignas(8) OrbJSONObject {
public:
    using Dict = OrbJSONDictionary;
    using List = OrbJSONList;
    using DictPtr = OrbJSONRef<Dict>;
    using ListPtr = OrbJSONRef<List>;
    // The held value as one value type (o() gives a copy); the alternatives' order is the order of Kind.
    using Value = std::variant<std::monostate, DictPtr, ListPtr, std::string, bool, std::int64_t,
                               std::uint64_t, double, float, OrbJSONObjectPtr>;
    enum class Kind : std::uint8_t { Nothing, Dict, List, String, Bool, Int, UInt, Double, Float, Wrapper };
    static constexpr std::size_t kInlineText = 10;

    OrbJSONObject() noexcept = default;  // holds nothing
    explicit OrbJSONObject(const Value& value);
    explicit OrbJSONObject(std::string_view value) { StoreText(value); }
    explicit OrbJSONObject(const std::string& value) : OrbJSONObject(std::string_view(value)) {}
    explicit OrbJSONObject(const char* value) : OrbJSONObject(std::string_view(value)) {}
    explicit OrbJSONObject(bool value) noexcept : _kind(Kind::Bool) { Store(value); }
    explicit OrbJSONObject(double value) noexcept : _kind(Kind::Double) { Store(value); }
    explicit OrbJSONObject(float value) noexcept : _kind(Kind::Float) { Store(value); }
    template <std::integral T>
    requires(!std::is_same_v<T, bool> && !std::is_same_v<T, char> && !std::is_same_v<T, char8_t> &&
             !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t> &&
             !std::is_same_v<T, wchar_t>) explicit OrbJSONObject(T value) noexcept {
        if constexpr (std::is_signed_v<T>) {
            _kind = Kind::Int;
            Store(static_cast<std::int64_t>(value));
        } else {
            _kind = Kind::UInt;
            Store(static_cast<std::uint64_t>(value));
        }
    }
    // Wraps the container itself (shared, not copied); a null handle gives a wrapper that holds nothing.
    explicit OrbJSONObject(DictPtr value) noexcept;
    explicit OrbJSONObject(ListPtr value) noexcept;
    // Wraps a wrapper (no unwrapping); a null handle gives a wrapper that holds nothing.
    explicit OrbJSONObject(OrbJSONObjectPtr value) noexcept;
    OrbJSONObject(const OrbJSONObject& other);
    OrbJSONObject& operator=(const OrbJSONObject&) = delete;
    ~OrbJSONObject();

    // A shared wrapper made from the same arguments as the constructors.
    template <typename... Args>
    static OrbJSONObjectPtr Make(Args&&... args) {
        void* block = OrbJSONNodePool::Allocate(sizeof(OrbJSONObject), alignof(OrbJSONObject));
        try {
            return OrbJSONObjectPtr::Adopt(new (block) OrbJSONObject(std::forward<Args>(args)...));
        } catch (...) {
            OrbJSONNodePool::Release(block, sizeof(OrbJSONObject), alignof(OrbJSONObject));
            throw;
        }
    }
    // A shared wrapper around text, in one block with it.
    static OrbJSONObjectPtr MakeText(std::string_view text);
    static OrbJSONObjectPtr CreateDict();
    static OrbJSONObjectPtr CreateList();

    // A copy of the held value (text is copied; containers and wrappers are shared).
    Value o() const;
    Kind kind() const noexcept { return _kind; }
    bool isNull() const noexcept { return _kind == Kind::Nothing; }
    bool isDict() const { return kind() == Kind::Dict; }
    bool isList() const { return kind() == Kind::List; }
    Dict* dict() const noexcept { return isDict() ? Load<Dict*>() : nullptr; }
    List* list() const noexcept { return isList() ? Load<List*>() : nullptr; }
    // The held value itself, read without a copy; each requires its kind.
    std::string_view text() const noexcept;  // Kind::String
    bool boolValue() const noexcept { return Load<bool>(); }
    std::int64_t intValue() const noexcept { return Load<std::int64_t>(); }
    std::uint64_t uintValue() const noexcept { return Load<std::uint64_t>(); }
    double doubleValue() const noexcept { return Load<double>(); }
    float floatValue() const noexcept { return Load<float>(); }
    const OrbJSONObject& wrapped() const noexcept { return *Load<OrbJSONObject*>(); }  // Kind::Wrapper
    // Members of a dictionary, elements of a list, else -1.
    int count() const;

    // The held value's own text form: a string unchanged, a number in general format, "True"/"False"; a
    // dictionary or list gives the platform's type name (ToString gives their JSON).
    std::string s() const;
    // Conversions of the held value (OrbJSONConversionError when impossible): doubles go to the nearest
    // integer, halves to the even one; out-of-range values overflow; booleans give 1 or 0; strings are
    // parsed as numbers, or as "true"/"false" in any letter case for b(). A wrapper holding nothing gives
    // 0 or false.
    bool b() const;
    std::int64_t l() const;
    std::int32_t i() const;
    std::int32_t si() const;  // a 16-bit value, widened
    double d() const;
    float f() const;

    // Members; null when the key is absent or the member is JSON null. Requires a dictionary.
    OrbJSONObjectPtr Get(std::string_view key) const;
    OrbJSONObjectPtr operator[](std::string_view key) const { return Get(key); }
    // Elements; null outside 0 <= index < count. Requires a list.
    OrbJSONObjectPtr Get(int index) const;
    OrbJSONObjectPtr operator[](int index) const { return Get(index); }

    // The default when the member is absent, JSON null or a wrapper that holds nothing.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    double GetDouble(std::string_view key, double defaultValue = 0) const;
    bool GetBool(std::string_view key, bool defaultValue = false) const;

    // Stores under the key, replacing an existing member in place. A null pointer is stored as JSON null,
    // a wrapper that holds a value is stored itself (shared), anything else (a wrapper that holds nothing
    // included) inside a new wrapper.
    void Set(std::string_view key, const OrbJSONObjectPtr& value);
    void Add(std::string_view key, const OrbJSONObjectPtr& value) { Set(key, value); }
    template <typename T>
    requires(!std::is_convertible_v<T, OrbJSONObjectPtr> &&
             std::is_constructible_v<OrbJSONObject, T>) void Set(std::string_view key, T&& value) {
        Set(key, Make(std::forward<T>(value)));
    }
    template <typename T>
    requires(!std::is_convertible_v<T, OrbJSONObjectPtr> &&
             std::is_constructible_v<OrbJSONObject, T>) void Add(std::string_view key, T&& value) {
        Set(key, std::forward<T>(value));
    }
    void Remove(std::string_view key);

    // index < 0 does nothing; otherwise null elements are appended until index < count, then the item is
    // stored at index (same wrapping rule as the key form).
    void Set(int index, const OrbJSONObjectPtr& item);
    template <typename T>
    requires(!std::is_convertible_v<T, OrbJSONObjectPtr> &&
             std::is_constructible_v<OrbJSONObject, T>) void Set(int index, T&& item) {
        Set(index, Make(std::forward<T>(item)));
    }
    void Add(const OrbJSONObjectPtr& item) { Set(count(), item); }
    template <typename T>
    requires(!std::is_convertible_v<T, OrbJSONObjectPtr> &&
             std::is_constructible_v<OrbJSONObject, T>) void Add(T&& item) {
        Set(count(), Make(std::forward<T>(item)));
    }
    void RemoveAt(int index);

    // A dictionary or list is copied deeply, as writing and reading it back would (numbers become 64-bit
    // integers or doubles); any other value gives a new wrapper around the same held value.
    OrbJSONObjectPtr Clone() const;
    // A dictionary or list as compact JSON; otherwise s().
    std::string ToString() const;
    // Value equality: a null other equals a wrapper that holds nothing; containers compare by identity,
    // scalars by type and value.
    bool Equals(const OrbJSONObjectPtr& other) const;
    std::size_t GetHashCode() const;
    // The framework's `==`: the same wrapper, wrappers that hold the same container or wrapper (or equal
    // scalars, which have no identity here), or a null pointer and a wrapper that holds nothing.
    static bool IsSame(const OrbJSONObjectPtr& a, const OrbJSONObjectPtr& b);

private:
    friend void OrbJSONRetain(const OrbJSONObject* value) noexcept;
    friend void OrbJSONRelease(const OrbJSONObject* value) noexcept;
    friend long OrbJSONUseCount(const OrbJSONObject* value) noexcept;

    // How text is kept: an inline length up to kInlineText, else one of these.
    static constexpr std::uint8_t kTrailingText = 0xFE;  // a counted text behind the payload offset
    static constexpr std::uint8_t kOwnText = 0xFF;       // payload: address of a counted text's block
    static constexpr std::size_t kPayload = 8;           // offset of the payload in the wrapper

    template <typename T>
    T Load() const noexcept {
        T value;
        std::memcpy(&value, reinterpret_cast<const unsigned char*>(this) + kPayload, sizeof value);
        return value;
    }
    template <typename T>
    void Store(T value) noexcept {
        std::memcpy(reinterpret_cast<unsigned char*>(this) + kPayload, &value, sizeof value);
    }
    void StoreText(std::string_view text);
    std::size_t BlockBytes() const noexcept;  // of a wrapper made by Make or MakeText
    Dict& RequireDict(const char* operation) const;
    List& RequireList(const char* operation) const;

    mutable std::atomic<std::uint32_t> _refs{1};
    Kind _kind = Kind::Nothing;
    std::uint8_t _text = 0;
    unsigned char _bytes[10] = {};  // inline text from here; the payload from kPayload
};
static_assert(sizeof(OrbJSONObject) == 16);

}  // namespace OrbKit::Utils
