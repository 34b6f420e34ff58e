#pragma once
// The vocabulary of .NET's binary object serialization stream ([MS-NRBF]): record types, member type
// kinds, primitive types and array shapes, with the numbers that go on the wire, and the declared type of a
// member or of an array's elements.
//
//   NrbfType count = NrbfType::Primitive(NrbfPrimitive::Int32);
//   NrbfType items = NrbfType::Class("OrbKit.TrackItem[]", "Assembly-CSharp, Version=0.0.0.0, ...");
//   NrbfType names = NrbfType::StringArray();
#include <cstdint>
#include <stdexcept>
#include <string>

namespace engine {

enum class NrbfRecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

// How a member's (or an array element's) type is told: the BinaryTypeEnumeration.
enum class NrbfBinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// The PrimitiveTypeEnumeration; None (0) and 4 are not on the wire.
enum class NrbfPrimitive : uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// The BinaryArrayTypeEnumeration of BinaryArray records.
enum class NrbfArrayShape : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

const char* NrbfPrimitiveName(NrbfPrimitive p);
// Whether p may stand as the type of a member or of a primitive array's elements (Null and String may not).
bool NrbfIsValuePrimitive(NrbfPrimitive p);

// The declared type of a member or of an array's elements.
struct NrbfType {
    NrbfBinaryType kind = NrbfBinaryType::Object;
    NrbfPrimitive primitive = NrbfPrimitive::None;  // Primitive and PrimitiveArray
    std::string className;                          // SystemClass and Class
    std::string library;                            // Class: the full name of the assembly that holds it

    static NrbfType Primitive(NrbfPrimitive p) { return {NrbfBinaryType::Primitive, p, {}, {}}; }
    static NrbfType String() { return {NrbfBinaryType::String, NrbfPrimitive::None, {}, {}}; }
    static NrbfType Object() { return {NrbfBinaryType::Object, NrbfPrimitive::None, {}, {}}; }
    static NrbfType SystemClass(std::string name) {
        return {NrbfBinaryType::SystemClass, NrbfPrimitive::None, std::move(name), {}};
    }
    static NrbfType Class(std::string name, std::string library) {
        return {NrbfBinaryType::Class, NrbfPrimitive::None, std::move(name), std::move(library)};
    }
    static NrbfType ObjectArray() { return {NrbfBinaryType::ObjectArray, NrbfPrimitive::None, {}, {}}; }
    static NrbfType StringArray() { return {NrbfBinaryType::StringArray, NrbfPrimitive::None, {}, {}}; }
    static NrbfType PrimitiveArray(NrbfPrimitive p) { return {NrbfBinaryType::PrimitiveArray, p, {}, {}}; }

    bool operator==(const NrbfType&) const = default;
};

// Thrown by the writer and the typed helpers when the caller hands them a model that cannot be written (a
// value that does not fit its declared type, an array whose element count does not match its lengths).
class NrbfModelError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace engine
