#pragma once
// One value of a serialized object graph: null, a primitive, a string, or a class or array object of the
// document that holds it.
//
//   NrbfValue level = int32_t{3};
//   NrbfValue name = "jump";                        // a string (shared, never copied when referenced)
//   NrbfValue items = &document.NewArray(...);      // an object of the same document
//   if (const int32_t* n = level.Get<int32_t>()) ...
//   if (const std::string* s = name.String()) ...
//
// Integer widths follow .NET: int32_t is Int32, int64_t Int64, uint8_t Byte, int8_t SByte, char16_t Char.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/serialization/NrbfTypes.h"

namespace engine {

class NrbfClass;
class NrbfArray;

struct NrbfDecimal {
    std::string text;  // .NET writes decimals as their invariant text, e.g. "-12.50"
    bool operator==(const NrbfDecimal&) const = default;
};
struct NrbfTimeSpan {
    int64_t ticks = 0;  // 100 ns units
    bool operator==(const NrbfTimeSpan&) const = default;
};
struct NrbfDateTime {
    uint64_t raw = 0;  // ticks in the low 62 bits, the kind (0 unspecified, 1 UTC, 2 local) in the top two
    int64_t ticks() const { return static_cast<int64_t>(raw & 0x3FFFFFFFFFFFFFFFull); }
    int kind() const { return static_cast<int>(raw >> 62); }
    bool operator==(const NrbfDateTime&) const = default;
};

namespace detail {
// The record-level primitive kind of a C++ value type (None for anything else).
template <typename T>
constexpr NrbfPrimitive NrbfPrimitiveOf() {
    if constexpr (std::is_same_v<T, bool>)
        return NrbfPrimitive::Boolean;
    else if constexpr (std::is_same_v<T, uint8_t>)
        return NrbfPrimitive::Byte;
    else if constexpr (std::is_same_v<T, int8_t>)
        return NrbfPrimitive::SByte;
    else if constexpr (std::is_same_v<T, char16_t>)
        return NrbfPrimitive::Char;
    else if constexpr (std::is_same_v<T, int16_t>)
        return NrbfPrimitive::Int16;
    else if constexpr (std::is_same_v<T, uint16_t>)
        return NrbfPrimitive::UInt16;
    else if constexpr (std::is_same_v<T, int32_t>)
        return NrbfPrimitive::Int32;
    else if constexpr (std::is_same_v<T, uint32_t>)
        return NrbfPrimitive::UInt32;
    else if constexpr (std::is_same_v<T, int64_t>)
        return NrbfPrimitive::Int64;
    else if constexpr (std::is_same_v<T, uint64_t>)
        return NrbfPrimitive::UInt64;
    else if constexpr (std::is_same_v<T, float>)
        return NrbfPrimitive::Single;
    else if constexpr (std::is_same_v<T, double>)
        return NrbfPrimitive::Double;
    else if constexpr (std::is_same_v<T, NrbfDecimal>)
        return NrbfPrimitive::Decimal;
    else if constexpr (std::is_same_v<T, NrbfTimeSpan>)
        return NrbfPrimitive::TimeSpan;
    else if constexpr (std::is_same_v<T, NrbfDateTime>)
        return NrbfPrimitive::DateTime;
    else
        return NrbfPrimitive::None;
}
}  // namespace detail

class NrbfValue {
public:
    using SharedString = std::shared_ptr<const std::string>;
    using Variant = std::variant<std::monostate, bool, uint8_t, int8_t, char16_t, int16_t, uint16_t, int32_t,
                                 uint32_t, int64_t, uint64_t, float, double, NrbfDecimal, NrbfTimeSpan,
                                 NrbfDateTime, SharedString, NrbfClass*, NrbfArray*>;

    NrbfValue() = default;
    NrbfValue(std::nullptr_t) {}
    template <typename T>
    requires(std::is_arithmetic_v<T> || std::is_same_v<T, NrbfDecimal> || std::is_same_v<T, NrbfTimeSpan> ||
             std::is_same_v<T, NrbfDateTime>) NrbfValue(T value)
        : v_(Exact(value)) {}
    NrbfValue(std::string text) : v_(std::make_shared<const std::string>(std::move(text))) {}
    NrbfValue(const char* text) : NrbfValue(std::string(text)) {}
    NrbfValue(SharedString text) {
        if (text) v_ = std::move(text);
    }
    NrbfValue(NrbfClass* object) {
        if (object) v_ = object;
    }
    NrbfValue(NrbfArray* array) {
        if (array) v_ = array;
    }

    bool IsNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool IsString() const { return std::holds_alternative<SharedString>(v_); }
    // The primitive type this value holds; None for null, strings and objects.
    NrbfPrimitive Primitive() const;

    template <typename T>
    const T* Get() const {
        return std::get_if<T>(&v_);
    }
    const std::string* String() const {
        const SharedString* s = std::get_if<SharedString>(&v_);
        return s ? s->get() : nullptr;
    }
    const SharedString* SharedText() const { return std::get_if<SharedString>(&v_); }
    NrbfClass* Class() const {
        NrbfClass* const* c = std::get_if<NrbfClass*>(&v_);
        return c ? *c : nullptr;
    }
    NrbfArray* Array() const {
        NrbfArray* const* a = std::get_if<NrbfArray*>(&v_);
        return a ? *a : nullptr;
    }

    const Variant& variant() const { return v_; }
    // Same kind and same content; objects compare by identity.
    bool operator==(const NrbfValue& o) const;

private:
    // Only the widths .NET has: a plain `char` or `long long` must not slip in as something else.
    template <typename T>
    static auto Exact(T value) {
        static_assert(!std::is_same_v<T, char> && !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char32_t>,
                      "use char16_t for a .NET Char and std::string for text");
        if constexpr (std::is_same_v<T, long long>)
            return static_cast<int64_t>(value);
        else if constexpr (std::is_same_v<T, unsigned long long>)
            return static_cast<uint64_t>(value);
        else
            return value;
    }

    Variant v_;
};

}  // namespace engine
