/*
 * Builds and queries an object graph whose class objects and arrays belong to the document, while
 * values refer to them by pointer. A class object pairs a shared, constant description with a list
 * of values in the same order, so a member name is turned into an index first and then into a
 * value. New objects start out with null members, and new primitive arrays with zeros of the
 * element type.
 */
#include "engine/serialization/NrbfDocument.h"

namespace engine {

const char* NrbfPrimitiveName(NrbfPrimitive p) {
    switch (p) {
        case NrbfPrimitive::None:
            return "None";
        case NrbfPrimitive::Boolean:
            return "Boolean";
        case NrbfPrimitive::Byte:
            return "Byte";
        case NrbfPrimitive::Char:
            return "Char";
        case NrbfPrimitive::Decimal:
            return "Decimal";
        case NrbfPrimitive::Double:
            return "Double";
        case NrbfPrimitive::Int16:
            return "Int16";
        case NrbfPrimitive::Int32:
            return "Int32";
        case NrbfPrimitive::Int64:
            return "Int64";
        case NrbfPrimitive::SByte:
            return "SByte";
        case NrbfPrimitive::Single:
            return "Single";
        case NrbfPrimitive::TimeSpan:
            return "TimeSpan";
        case NrbfPrimitive::DateTime:
            return "DateTime";
        case NrbfPrimitive::UInt16:
            return "UInt16";
        case NrbfPrimitive::UInt32:
            return "UInt32";
        case NrbfPrimitive::UInt64:
            return "UInt64";
        case NrbfPrimitive::Null:
            return "Null";
        case NrbfPrimitive::String:
            return "String";
    }
    // Reached by a number that matches no enumerator, such as one cast from a raw byte.
    return "unknown";
}

bool NrbfIsValuePrimitive(NrbfPrimitive p) {
    auto n = static_cast<uint8_t>(p);
    // Tests the raw codes, so it depends on the enumerators' numeric values; renumbering them
    // would change the answer.
    return n >= 1 && n <= 16 && n != 4;
}

NrbfPrimitive NrbfValue::Primitive() const {
    // The tag follows from the C++ type currently held, so it needs no storage of its own and
    // cannot disagree with the value.
    return std::visit([](const auto& v) { return detail::NrbfPrimitiveOf<std::decay_t<decltype(v)>>(); }, v_);
}

bool NrbfValue::operator==(const NrbfValue& o) const {
    if (v_.index() != o.v_.index()) return false;
    // Strings compare by content, since comparing the pointers would make equal texts in separate
    // allocations differ. The index test above ensures that the other side holds a string too.
    if (const SharedString* a = SharedText()) return **a == **o.SharedText();
    return v_ == o.v_;
}

std::shared_ptr<const NrbfClassInfo> NrbfClassInfo::Make(
    std::string name, std::string library, std::vector<std::pair<std::string, NrbfType>> members) {
    auto info = std::make_shared<NrbfClassInfo>();
    info->name = std::move(name);
    info->library = std::move(library);
    for (auto& [member, type] : members) {
        // Names and types are appended together, so one index serves both lists.
        info->memberNames.push_back(std::move(member));
        info->memberTypes.push_back(std::move(type));
    }
    return info;
}

// A linear search in which the first match wins if a name occurs twice.
int NrbfClassInfo::IndexOf(std::string_view member) const {
    for (size_t i = 0; i < memberNames.size(); ++i)
        if (memberNames[i] == member) return static_cast<int>(i);
    return -1;
}

NrbfClass::NrbfClass(std::shared_ptr<const NrbfClassInfo> info) : info_(std::move(info)) {
    // Refusing null here lets the other methods dereference info_ without a check.
    if (!info_) throw NrbfModelError("a class object needs its class info");
    values.resize(info_->memberNames.size());
}

const NrbfValue* NrbfClass::Find(std::string_view member) const {
    int i = info_->IndexOf(member);
    // The list of values is public and may have been shortened, hence the second test. The
    // returned pointer lasts only until that list reallocates or is replaced.
    return i < 0 || static_cast<size_t>(i) >= values.size() ? nullptr : &values[static_cast<size_t>(i)];
}

void NrbfClass::Set(std::string_view member, NrbfValue value) {
    int i = info_->IndexOf(member);
    if (i < 0) throw NrbfModelError("class " + info_->name + " has no member " + std::string(member));
    values[static_cast<size_t>(i)] = std::move(value);
}

namespace {
// The literal's exact C++ type matters, because Primitive() derives the tag from it: a plain 0 for
// Byte would be tagged as an Int32. Kinds without a zero here give null.
NrbfValue ZeroOf(NrbfPrimitive p) {
    switch (p) {
        case NrbfPrimitive::Boolean:
            return false;
        case NrbfPrimitive::Byte:
            return uint8_t{0};
        case NrbfPrimitive::SByte:
            return int8_t{0};
        case NrbfPrimitive::Char:
            return char16_t{0};
        case NrbfPrimitive::Int16:
            return int16_t{0};
        case NrbfPrimitive::UInt16:
            return uint16_t{0};
        case NrbfPrimitive::Int32:
            return int32_t{0};
        case NrbfPrimitive::UInt32:
            return uint32_t{0};
        case NrbfPrimitive::Int64:
            return int64_t{0};
        case NrbfPrimitive::UInt64:
            return uint64_t{0};
        case NrbfPrimitive::Single:
            return 0.0f;
        case NrbfPrimitive::Double:
            return 0.0;
        case NrbfPrimitive::Decimal:
            return NrbfDecimal{"0"};
        case NrbfPrimitive::TimeSpan:
            return NrbfTimeSpan{};
        case NrbfPrimitive::DateTime:
            return NrbfDateTime{};
        default:
            return {};
    }
}
}  // namespace

NrbfClass& NrbfDocument::NewClass(std::shared_ptr<const NrbfClassInfo> info) {
    // Each object has its own allocation, so references and pointers to it stay valid while the
    // vector grows or the document is moved.
    classes_.push_back(std::make_unique<NrbfClass>(std::move(info)));
    return *classes_.back();
}

NrbfArray& NrbfDocument::NewArray(NrbfType elementType, size_t length) {
    auto array = std::make_unique<NrbfArray>();
    // Lengths are stored as int32_t, so this check must come before the narrowing cast below.
    if (length > static_cast<size_t>(INT32_MAX)) throw NrbfModelError("array too long");
    array->lengths = {static_cast<int32_t>(length)};
    // Length 3 of Int32 gives three int32_t zeros, and of a class type three nulls. The fill is
    // worked out before elementType is moved away.
    NrbfValue fill =
        elementType.kind == NrbfBinaryType::Primitive ? ZeroOf(elementType.primitive) : NrbfValue();
    array->elements.assign(length, fill);
    array->elementType = std::move(elementType);
    arrays_.push_back(std::move(array));
    return *arrays_.back();
}

}  // namespace engine
