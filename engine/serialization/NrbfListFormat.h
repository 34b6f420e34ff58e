#pragma once
// Typed reading and writing of a .NET `List<T>` of a serializable class, the shape of most saved caches:
// the record type lists its fields once, beside its declaration, and the format turns a std::vector of it
// into an [MS-NRBF] stream and back.
//
//   struct Score {
//       int32_t points = 0;
//       std::string name;
//       std::vector<std::optional<std::string>> tags;   // a string[] that may hold nulls
//       bool synced = false;
//       static void NrbfFields(NrbfFieldList<Score>& f) {
//           f.Add("points", &Score::points).Add("name", &Score::name).Add("tags", &Score::tags).Add("synced",
//           &Score::synced);
//       }
//   };
//   NrbfListFormat<Score> format("Game.Score", "Assembly-CSharp, Version=0.0.0.0, Culture=neutral,
//   PublicKeyToken=null"); std::vector<uint8_t> bytes = format.Write(scores); std::string error;
//   std::optional<std::vector<Score>> back = format.Read(bytes, &error);
//
// Field types: bool, the fixed-width integers, char16_t, float, double (the .NET primitives of the same
// width), std::string (a null string reads as ""), std::optional<std::string>, std::vector of strings or of
// optional strings (string[]), std::vector of a primitive (a primitive array). Specialise NrbfFieldCodec<F>
// for more. Fields are declared in the class's member order; reading matches members by name (members the
// record does not list are ignored; a listed member that is missing, or of another type, is an error).
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/serialization/NrbfDocument.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"

namespace engine {

namespace detail {
template <typename T>
constexpr bool kIsNrbfPrimitive = NrbfPrimitiveOf<T>() != NrbfPrimitive::None;
}  // namespace detail

// How one C++ field type maps to a member: its declared type, and the conversions both ways.
template <typename F, typename = void>
struct NrbfFieldCodec;

template <typename F>
struct NrbfFieldCodec<F, std::enable_if_t<detail::kIsNrbfPrimitive<F>>> {
    static NrbfType Type() { return NrbfType::Primitive(detail::NrbfPrimitiveOf<F>()); }
    static NrbfValue ToValue(const F& v, NrbfDocument&) { return NrbfValue(v); }
    static bool FromValue(const NrbfValue& v, F& out) {
        const F* p = v.Get<F>();
        if (!p) return false;
        out = *p;
        return true;
    }
};

template <>
struct NrbfFieldCodec<std::string> {
    static NrbfType Type() { return NrbfType::String(); }
    static NrbfValue ToValue(const std::string& v, NrbfDocument&) { return NrbfValue(v); }
    static bool FromValue(const NrbfValue& v, std::string& out) {
        if (v.IsNull()) return out.clear(), true;
        const std::string* s = v.String();
        if (!s) return false;
        out = *s;
        return true;
    }
};

template <>
struct NrbfFieldCodec<std::optional<std::string>> {
    static NrbfType Type() { return NrbfType::String(); }
    static NrbfValue ToValue(const std::optional<std::string>& v, NrbfDocument&) {
        return v ? NrbfValue(*v) : NrbfValue();
    }
    static bool FromValue(const NrbfValue& v, std::optional<std::string>& out) {
        if (v.IsNull()) return out.reset(), true;
        const std::string* s = v.String();
        if (!s) return false;
        out = *s;
        return true;
    }
};

// string[] (elements may be null when the element type is optional) and primitive arrays.
template <typename E>
struct NrbfFieldCodec<std::vector<E>, std::enable_if_t<std::is_same_v<E, std::string> ||
                                                       std::is_same_v<E, std::optional<std::string>> ||
                                                       detail::kIsNrbfPrimitive<E>>> {
    static constexpr bool kStrings = !detail::kIsNrbfPrimitive<E>;
    static NrbfType Type() {
        if constexpr (kStrings)
            return NrbfType::StringArray();
        else
            return NrbfType::PrimitiveArray(detail::NrbfPrimitiveOf<E>());
    }
    static NrbfType ElementType() {
        if constexpr (kStrings)
            return NrbfType::String();
        else
            return NrbfType::Primitive(detail::NrbfPrimitiveOf<E>());
    }
    static NrbfValue ToValue(const std::vector<E>& v, NrbfDocument& doc) {
        NrbfArray& a = doc.NewArray(ElementType(), v.size());
        for (size_t i = 0; i < v.size(); ++i) a.elements[i] = NrbfFieldCodec<E>::ToValue(v[i], doc);
        return &a;
    }
    static bool FromValue(const NrbfValue& v, std::vector<E>& out) {
        out.clear();
        if (v.IsNull()) return true;
        const NrbfArray* a = v.Array();
        if (!a || a->rank() != 1 || a->elementType != ElementType()) return false;
        out.resize(a->elements.size());
        for (size_t i = 0; i < out.size(); ++i) {
            E e{};
            if (!NrbfFieldCodec<E>::FromValue(a->elements[i], e)) return false;
            out[i] = std::move(e);
        }
        return true;
    }
};

// The fields of a record type, in the member order of its .NET class.
template <typename T>
class NrbfFieldList {
public:
    template <typename F>
    NrbfFieldList& Add(std::string member, F T::*field) {
        fields_.push_back({std::move(member), NrbfFieldCodec<F>::Type(),
                           [field](const T& record, NrbfDocument& doc) {
                               return NrbfFieldCodec<F>::ToValue(record.*field, doc);
                           },
                           [field](const NrbfValue& v, T& record) {
                               return NrbfFieldCodec<F>::FromValue(v, record.*field);
                           }});
        return *this;
    }

    struct Field {
        std::string member;
        NrbfType type;
        std::function<NrbfValue(const T&, NrbfDocument&)> store;
        std::function<bool(const NrbfValue&, T&)> load;
    };
    const std::vector<Field>& fields() const { return fields_; }

private:
    std::vector<Field> fields_;
};

template <typename T>
class NrbfListFormat {
public:
    // itemClass: the .NET class's full name; library: the full name of its assembly.
    NrbfListFormat(std::string itemClass, std::string library) {
        T::NrbfFields(fields_);
        std::vector<std::pair<std::string, NrbfType>> members;
        for (const auto& f : fields_.fields()) members.emplace_back(f.member, f.type);
        item_ = NrbfClassInfo::Make(itemClass, library, std::move(members));
        list_ = NrbfClassInfo::Make(ListClassName(itemClass, library), "",
                                    {{"_items", NrbfType::Class(itemClass + "[]", library)},
                                     {"_size", NrbfType::Primitive(NrbfPrimitive::Int32)},
                                     {"_version", NrbfType::Primitive(NrbfPrimitive::Int32)}});
    }

    // "System.Collections.Generic.List`1[[<item class>, <library>]]"
    static std::string ListClassName(const std::string& itemClass, const std::string& library) {
        return "System.Collections.Generic.List`1[[" + itemClass + ", " + library + "]]";
    }

    NrbfDocument ToDocument(const std::vector<T>& items) const {
        NrbfDocument doc;
        NrbfArray& array = doc.NewArray(NrbfType::Class(item_->name, item_->library), items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            NrbfClass& c = doc.NewClass(item_);
            const auto& fields = fields_.fields();
            for (size_t f = 0; f < fields.size(); ++f) c.values[f] = fields[f].store(items[i], doc);
            array.elements[i] = &c;
        }
        NrbfClass& list = doc.NewClass(list_);
        // _version counts a list's changes; a list filled by adding each item has made one per item.
        const auto count = static_cast<int32_t>(items.size());
        list.values = {&array, count, count};
        doc.root = &list;
        return doc;
    }

    std::vector<uint8_t> Write(const std::vector<T>& items) const {
        return NrbfWriter::Write(ToDocument(items));
    }
    bool WriteFile(const std::string& path, const std::vector<T>& items, std::string* error = nullptr) const {
        return NrbfWriter::WriteFile(path, ToDocument(items), error);
    }

    // The items of a list whose root is a List<item class>; nullopt (and the reason in *error) otherwise.
    std::optional<std::vector<T>> FromDocument(const NrbfDocument& doc, std::string* error = nullptr) const {
        auto fail = [&](const std::string& why) -> std::optional<std::vector<T>> {
            if (error) *error = why;
            return std::nullopt;
        };
        const NrbfClass* list = doc.root.Class();
        const std::string prefix = "System.Collections.Generic.List`1[[" + item_->name + ",";
        if (!list || list->name().rfind(prefix, 0) != 0)
            return fail("the root is not a list of " + item_->name);
        const NrbfValue* itemsValue = list->Find("_items");
        const NrbfValue* sizeValue = list->Find("_size");
        const int32_t* size = sizeValue ? sizeValue->Get<int32_t>() : nullptr;
        const NrbfArray* array = itemsValue ? itemsValue->Array() : nullptr;
        if (!size || !array || array->rank() != 1) return fail("the list has no _items array or _size");
        if (*size < 0 || static_cast<size_t>(*size) > array->elements.size())
            return fail("the list's _size does not fit its _items");
        std::vector<T> items(static_cast<size_t>(*size));
        for (size_t i = 0; i < items.size(); ++i) {
            const NrbfClass* c = array->elements[i].Class();
            if (!c || c->name() != item_->name)
                return fail("list item " + std::to_string(i) + " is not a " + item_->name);
            for (const auto& f : fields_.fields()) {
                const NrbfValue* v = c->Find(f.member);
                if (!v) return fail(item_->name + " has no member " + f.member);
                if (!f.load(*v, items[i]))
                    return fail("member " + f.member + " of list item " + std::to_string(i) +
                                " has another type");
            }
        }
        return items;
    }

    std::optional<std::vector<T>> Read(std::span<const uint8_t> bytes, std::string* error = nullptr) const {
        return FromResult(NrbfReader::Read(bytes), error);
    }
    std::optional<std::vector<T>> ReadFile(const std::string& path, std::string* error = nullptr) const {
        return FromResult(NrbfReader::ReadFile(path), error);
    }

private:
    std::optional<std::vector<T>> FromResult(NrbfReadResult r, std::string* error) const {
        if (!r.document) {
            if (error) *error = r.error;
            return std::nullopt;
        }
        return FromDocument(*r.document, error);
    }

    NrbfFieldList<T> fields_;
    std::shared_ptr<const NrbfClassInfo> item_, list_;
};

}  // namespace engine
