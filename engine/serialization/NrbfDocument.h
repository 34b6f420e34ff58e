#pragma once
// An object graph as .NET's binary serialization sees it: class objects (a class name, its assembly, named
// and typed members), arrays, strings and primitives. The document owns every object; values point at them,
// so a graph may share objects and even refer to itself.
//
//   NrbfDocument doc;
//   auto info = NrbfClassInfo::Make("Game.Score", "Game, Version=1.0.0.0, Culture=neutral,
//   PublicKeyToken=null",
//                                   {{"name", NrbfType::String()}, {"points",
//                                   NrbfType::Primitive(NrbfPrimitive::Int32)}});
//   NrbfClass& score = doc.NewClass(info);
//   score.Set("name", "ada");
//   score.Set("points", int32_t{42});
//   doc.root = &score;
//   std::vector<uint8_t> bytes = NrbfWriter::Write(doc);
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/serialization/NrbfTypes.h"
#include "engine/serialization/NrbfValue.h"

namespace engine {

// The shape of a class: shared by every object of that class in a document.
struct NrbfClassInfo {
    std::string name;     // full type name, e.g. "OrbKit.TrackItem"
    std::string library;  // full assembly name; empty for a system class (mscorlib)
    std::vector<std::string> memberNames;
    // One per member; empty when the stream carried no member types (ClassWithMembers records), in which
    // case every value was written as a record of its own.
    std::vector<NrbfType> memberTypes;

    static std::shared_ptr<const NrbfClassInfo> Make(std::string name, std::string library,
                                                     std::vector<std::pair<std::string, NrbfType>> members);
    bool hasMemberTypes() const { return !memberTypes.empty() || memberNames.empty(); }
    bool isSystemClass() const { return library.empty(); }
    // Index of the member, or -1.
    int IndexOf(std::string_view member) const;
    bool operator==(const NrbfClassInfo&) const = default;
};

class NrbfClass {
public:
    explicit NrbfClass(std::shared_ptr<const NrbfClassInfo> info);

    const NrbfClassInfo& info() const { return *info_; }
    const std::shared_ptr<const NrbfClassInfo>& sharedInfo() const { return info_; }
    const std::string& name() const { return info_->name; }

    // The member's value, or nullptr when the class has no such member.
    const NrbfValue* Find(std::string_view member) const;
    // Throws NrbfModelError for a member the class does not have.
    void Set(std::string_view member, NrbfValue value);

    std::vector<NrbfValue> values;  // one per member, in member order

private:
    std::shared_ptr<const NrbfClassInfo> info_;
};

class NrbfArray {
public:
    NrbfType elementType;
    // One length per dimension; a plain array has one. Elements are stored row-major.
    std::vector<int32_t> lengths;
    // Empty, or one per dimension (arrays that do not start at index 0).
    std::vector<int32_t> lowerBounds;
    std::vector<NrbfValue> elements;

    int rank() const { return static_cast<int>(lengths.size()); }
};

class NrbfDocument {
public:
    NrbfDocument() = default;
    NrbfDocument(NrbfDocument&&) = default;
    NrbfDocument& operator=(NrbfDocument&&) = default;
    NrbfDocument(const NrbfDocument&) = delete;
    NrbfDocument& operator=(const NrbfDocument&) = delete;

    // A new object whose members are all null.
    NrbfClass& NewClass(std::shared_ptr<const NrbfClassInfo> info);
    // A new one-dimensional array of `length` null (or zero) elements.
    NrbfArray& NewArray(NrbfType elementType, size_t length);

    size_t classCount() const { return classes_.size(); }
    size_t arrayCount() const { return arrays_.size(); }

    NrbfValue root;  // the object the stream stands for (a class, an array or a string)

private:
    std::vector<std::unique_ptr<NrbfClass>> classes_;
    std::vector<std::unique_ptr<NrbfArray>> arrays_;
};

}  // namespace engine
