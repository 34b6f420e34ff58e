/*
 * Decodes the stream in one forward pass. Parser keeps the read position, Stream loops over the
 * top-level records, and class and array records read their contents through ValueRecord, which
 * can lead back into ObjectRecord for nested ones. Objects are entered in a table by id as they
 * are read. References are only noted on the way and filled from that table after MessageEnd, just
 * before the root is looked up. Libraries and class definitions must come before the records that
 * use them, while object references may point forward. A step that fails returns false, which
 * unwinds to Run with the first error text kept.
 */
#include "engine/serialization/NrbfReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <type_traits>
#include <unordered_map>

#include "engine/files/SafeFile.h"

namespace engine {

namespace {

constexpr int kMaxRank = 32;  // .NET's limit

struct Entry {
    NrbfValue value;  // the class, the array or the string the id stands for
};

// A member or element that held a MemberReference, filled once every record has been read (references may
// point forward).
struct Fixup {
    // Exactly one of owner and array is set and the other is null; Stream tests owner to decide
    // which one to fill.
    NrbfClass* owner;  // a member of this class ...
    NrbfArray* array;  // ... or an element of this array
    // A position rather than a pointer to the slot, because the element vector may still grow and
    // move after the fixup is noted.
    size_t index;
    int32_t id{};
};

// Lower bound on the bytes one primitive takes in the stream, used by Elements to refuse
// impossible lengths. A value above the real size would reject valid arrays; one below it only
// loosens the check.
size_t MinWireSize(NrbfPrimitive p) {
    switch (p) {
        case NrbfPrimitive::Int16:
        case NrbfPrimitive::UInt16:
            return 2;
        case NrbfPrimitive::Int32:
        case NrbfPrimitive::UInt32:
        case NrbfPrimitive::Single:
            return 4;
        case NrbfPrimitive::Double:
        case NrbfPrimitive::Int64:
        case NrbfPrimitive::UInt64:
        case NrbfPrimitive::TimeSpan:
        case NrbfPrimitive::DateTime:
            return 8;
        default:
            return 1;  // Boolean, Byte, SByte, a UTF-8 Char, a length-prefixed Decimal
    }
}

// Must be checked before calling ObjectRecord, which takes whatever is not an array record for a
// class record.
bool IsObjectRecord(uint8_t t) {
    switch (static_cast<NrbfRecordType>(t)) {
        case NrbfRecordType::ClassWithId:
        case NrbfRecordType::SystemClassWithMembers:
        case NrbfRecordType::ClassWithMembers:
        case NrbfRecordType::SystemClassWithMembersAndTypes:
        case NrbfRecordType::ClassWithMembersAndTypes:
        case NrbfRecordType::BinaryArray:
        case NrbfRecordType::ArraySinglePrimitive:
        case NrbfRecordType::ArraySingleObject:
        case NrbfRecordType::ArraySingleString:
            return true;
        default:
            return false;
    }
}

class Parser {
public:
    // The span is not copied, so the bytes must outlive Run. Text in the document is copied out of
    // it and does not depend on it afterwards.
    Parser(std::span<const uint8_t> in, const NrbfReader::Limits& limits) : in_(in), limits_(limits) {
        // The default budget grows with the input: 100 bytes give 100 * 16 + 65536 = 67136 null
        // elements.
        nullBudget_ = limits.maxNullRunElements ? limits.maxNullRunElements : in.size() * 16 + 65536;
    }

    // Good for one call per Parser, since it moves the document out. A failed parse hands back
    // only the error and drops the partly built document.
    NrbfReadResult Run() {
        NrbfReadResult result;
        if (Stream()) {
            result.consumed = pos_;
            result.document = std::move(doc_);
        } else {
            result.error = error_;
        }
        return result;
    }

private:
    // Keeps the first error, so a later failure during the unwinding cannot replace the cause. It
    // returns false so that callers can return its result directly. The offset is where reading
    // stood, often just past the field at fault.
    bool Fail(const std::string& what) {
        if (error_.empty()) error_ = what + " at byte " + std::to_string(pos_);
        return false;
    }
    // Cannot wrap below zero, because the readers check the bytes left before they advance pos_.
    size_t Left() const { return in_.size() - pos_; }

    bool U8(uint8_t& v) {
        if (!Left()) return Fail("unexpected end of data");
        v = in_[pos_++];
        return true;
    }
    // Builds the value from little-endian bytes by shifting, so the host's byte order does not
    // matter: 01 02 gives 0x0201 = 513. The bits are then copied into T, which serves signed and
    // floating-point types alike.
    template <typename T>
    bool Le(T& v) {
        using Bits =
            std::conditional_t<sizeof(T) == 1, uint8_t,
                               std::conditional_t<sizeof(T) == 2, uint16_t,
                                                  std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
        if (Left() < sizeof(T)) return Fail("unexpected end of data");
        Bits bits = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            bits = static_cast<Bits>(bits | (Bits(in_[pos_ + i]) << (8 * i)));
        std::memcpy(&v, &bits, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }
    bool I32(int32_t& v) { return Le(v); }
    // Refusing negative values here is what lets callers cast the count to size_t without it
    // turning into a huge number.
    bool Count(int32_t& n, const char* what) {
        if (!I32(n)) return false;
        if (n < 0) return Fail(std::string("negative ") + what);
        return true;
    }
    // Refusing 0 leaves it free to mean "no reference" in ValueRecord. Negative ids are accepted.
    bool Id(int32_t& id) {
        if (!I32(id)) return false;
        if (id == 0) return Fail("object id 0");
        return true;
    }

    // LengthPrefixedString: up to five 7-bit groups of the byte length (at most 2^31 - 1), then UTF-8 bytes.
    bool Text(std::string& s) {
        uint32_t length = 0;
        for (int group = 0;; ++group) {
            uint8_t b{};
            if (!U8(b)) return false;
            // The fifth group may add only three bits, 28 + 3 = 31. The mask also covers the
            // continuation bit, so a sixth group is never read and the shift stays below 32.
            if (group == 4 && (b & 0xF8)) return Fail("bad string length");
            // The lowest group comes first: AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
            length |= static_cast<uint32_t>(b & 0x7F) << (7 * group);
            if (!(b & 0x80)) break;
        }
        if (length > Left()) return Fail("string runs past the end of the data");
        s.assign(reinterpret_cast<const char*>(in_.data() + pos_), length);
        pos_ += length;
        return true;
    }

    // A Char is one UTF-16 unit written as UTF-8 (one to three bytes).
    bool Char(char16_t& c) {
        uint8_t lead{};
        if (!U8(lead)) return false;
        // Continuation bytes and four-byte leads are refused as a first byte; a four-byte sequence
        // would not fit in one UTF-16 unit.
        int more = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : -1;
        if (more < 0) return Fail("bad Char");
        uint32_t cp = more == 0 ? lead : more == 1 ? (lead & 0x1F) : (lead & 0x0F);
        for (int i = 0; i < more; ++i) {
            uint8_t b{};
            if (!U8(b)) return false;
            if ((b & 0xC0) != 0x80) return Fail("bad Char");
            // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC. Three bytes give
            // at most 4 + 6 + 6 = 16 bits, so the cast below loses nothing.
            cp = (cp << 6) | (b & 0x3F);
        }
        c = static_cast<char16_t>(cp);
        return true;
    }

    bool PrimitiveEnum(NrbfPrimitive& p) {
        uint8_t b{};
        if (!U8(b)) return false;
        // The cast comes before the check, so p may hold an invalid value when this returns false;
        // callers must not use it then.
        p = static_cast<NrbfPrimitive>(b);
        if (!NrbfIsValuePrimitive(p)) return Fail("bad primitive type " + std::to_string(b));
        return true;
    }

    // T decides both how many bytes are read and which type is assigned to out, so callers name it
    // explicitly.
    template <typename T>
    bool Raw(NrbfValue& out) {
        T v{};
        if (!Le(v)) return false;
        out = v;
        return true;
    }

    bool Primitive(NrbfPrimitive p, NrbfValue& out) {
        switch (p) {
            case NrbfPrimitive::Boolean: {
                uint8_t b{};
                if (!U8(b)) return false;
                // Any non-zero byte counts as true.
                out = b != 0;
                return true;
            }
            case NrbfPrimitive::Byte:
                return Raw<uint8_t>(out);
            case NrbfPrimitive::SByte:
                return Raw<int8_t>(out);
            case NrbfPrimitive::Char: {
                char16_t c{};
                if (!Char(c)) return false;
                out = c;
                return true;
            }
            case NrbfPrimitive::Decimal: {
                // The number stays in its text form; nothing here checks that the text is a valid
                // decimal.
                NrbfDecimal d;
                if (!Text(d.text)) return false;
                out = std::move(d);
                return true;
            }
            case NrbfPrimitive::Double:
                return Raw<double>(out);
            case NrbfPrimitive::Int16:
                return Raw<int16_t>(out);
            case NrbfPrimitive::Int32:
                return Raw<int32_t>(out);
            case NrbfPrimitive::Int64:
                return Raw<int64_t>(out);
            case NrbfPrimitive::Single:
                return Raw<float>(out);
            case NrbfPrimitive::TimeSpan: {
                NrbfTimeSpan t;
                if (!Le(t.ticks)) return false;
                out = t;
                return true;
            }
            case NrbfPrimitive::DateTime: {
                NrbfDateTime t;
                if (!Le(t.raw)) return false;
                out = t;
                return true;
            }
            case NrbfPrimitive::UInt16:
                return Raw<uint16_t>(out);
            case NrbfPrimitive::UInt32:
                return Raw<uint32_t>(out);
            case NrbfPrimitive::UInt64:
                return Raw<uint64_t>(out);
            default:
                return Fail("bad primitive type");
        }
    }

    // Classes, arrays and strings share this one id space, so a string cannot reuse the id of an
    // array. emplace leaves the first entry in place on a duplicate, and the parse then fails.
    bool Register(int32_t id, NrbfValue value) {
        if (!objects_.emplace(id, Entry{std::move(value)}).second)
            return Fail("duplicate object id " + std::to_string(id));
        return true;
    }

    // Library ids live in their own table and may equal an object id. They are read with I32, so 0
    // is allowed here.
    bool Library() {
        int32_t id{};
        std::string name;
        if (!I32(id) || !Text(name)) return false;
        if (!libraries_.emplace(id, std::move(name)).second)
            return Fail("duplicate library id " + std::to_string(id));
        return true;
    }

    // Looks the id up at once, without a fixup, so the BinaryLibrary record must already have been
    // read.
    bool LibraryName(std::string& name) {
        int32_t id{};
        if (!I32(id)) return false;
        auto it = libraries_.find(id);
        if (it == libraries_.end()) return Fail("unknown library id " + std::to_string(id));
        name = it->second;
        return true;
    }

    bool TypeKind(NrbfType& t) {
        uint8_t b{};
        if (!U8(b)) return false;
        if (b > static_cast<uint8_t>(NrbfBinaryType::PrimitiveArray))
            return Fail("bad member type " + std::to_string(b));
        t.kind = static_cast<NrbfBinaryType>(b);
        return true;
    }

    // Reads what follows the kind byte. Kinds that reach the default branch have nothing further
    // in the stream, so no bytes may be consumed for them.
    bool AdditionalInfo(NrbfType& t) {
        switch (t.kind) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray:
                return PrimitiveEnum(t.primitive);
            case NrbfBinaryType::SystemClass:
                return Text(t.className);
            case NrbfBinaryType::Class:
                return Text(t.className) && LibraryName(t.library);
            default:
                return true;
        }
    }

    // out is null for a top-level string, which can then be reached only by its id. Otherwise out
    // and the object table share the same text.
    bool StringRecord(NrbfValue* out) {
        int32_t id{};
        std::string text;
        if (!Id(id) || !Text(text)) return false;
        NrbfValue value(std::make_shared<const std::string>(std::move(text)));
        if (out) *out = value;
        return Register(id, std::move(value));
    }

    // One record standing for a value: `nulls` tells how many null elements it stood for (0: a value is in
    // `out`), `ref` the id of a MemberReference to fill in later (0: none).
    bool ValueRecord(NrbfValue& out, bool inArray, int depth, uint32_t& nulls, int32_t& ref) {
        nulls = 0;
        ref = 0;
        out = NrbfValue();
        uint8_t type{};
        // Library records may stand directly before a value. They are taken in here so that the
        // class that follows can already name them, and they do not count as a value.
        for (;;) {
            if (!U8(type)) return false;
            if (type != static_cast<uint8_t>(NrbfRecordType::BinaryLibrary)) break;
            if (!Library()) return false;
        }
        switch (static_cast<NrbfRecordType>(type)) {
            case NrbfRecordType::ObjectNull:
                nulls = 1;
                return true;
            case NrbfRecordType::ObjectNullMultiple256: {
                uint8_t n{};
                if (!inArray) return Fail("a run of nulls outside an array");
                if (!U8(n)) return false;
                // A run of 0 must be refused, because the callers take nulls == 0 to mean that out
                // or ref holds a value.
                if (n == 0) return Fail("empty run of nulls");
                nulls = n;
                return true;
            }
            case NrbfRecordType::ObjectNullMultiple: {
                int32_t n{};
                if (!inArray) return Fail("a run of nulls outside an array");
                if (!I32(n)) return false;
                if (n <= 0) return Fail("empty run of nulls");
                nulls = static_cast<uint32_t>(n);
                return true;
            }
            case NrbfRecordType::MemberReference:
                return Id(ref);
            case NrbfRecordType::BinaryObjectString:
                return StringRecord(&out);
            case NrbfRecordType::MemberPrimitiveTyped: {
                NrbfPrimitive p{};
                return PrimitiveEnum(p) && Primitive(p, out);
            }
            default:
                if (!IsObjectRecord(type))
                    return Fail("unexpected record type " + std::to_string(type) + " for a value");
                // Bounds the recursion through ObjectRecord and ClassBody or Elements, and with it
                // the call stack. Top-level records have depth 0, so with a limit of 64 the 64th
                // nested level is read and the 65th is refused.
                if (depth + 1 > limits_.maxDepth) return Fail("records nested too deeply");
                return ObjectRecord(type, out, depth + 1);
        }
    }

    bool ClassBody(int32_t id, std::shared_ptr<const NrbfClassInfo> info, bool typed, NrbfValue& out,
                   int depth) {
        // Every member value takes at least one byte: check before the values are allocated.
        if (info->memberNames.size() > Left()) return Fail("more members than data");
        // The object table, the fixups and this loop keep the address of c while nested records
        // add more objects, so objects in the document must not move as it grows.
        NrbfClass& c = doc_.NewClass(std::move(info));
        // Registered before the members are read, so a nested record that repeats this id is
        // reported as the duplicate.
        if (!Register(id, &c)) return false;
        const NrbfClassInfo& shape = c.info();
        for (size_t i = 0; i < c.values.size(); ++i) {
            // Only a member declared primitive in a typed class is stored as bare bytes. Any other
            // member, and every member of an untyped class, starts with a record type byte.
            if (typed && shape.memberTypes[i].kind == NrbfBinaryType::Primitive) {
                if (!Primitive(shape.memberTypes[i].primitive, c.values[i])) return false;
                continue;
            }
            uint32_t nulls{};
            int32_t ref{};
            // nulls needs no handling here: outside an array it is 0 or 1, and for a null the
            // value has already been reset.
            if (!ValueRecord(c.values[i], false, depth, nulls, ref)) return false;
            if (ref) fixups_.push_back({&c, nullptr, i, ref});
        }
        out = &c;
        return true;
    }

    bool ClassRecord(NrbfRecordType type, NrbfValue& out, int depth) {
        int32_t id{};
        if (type == NrbfRecordType::ClassWithId) {
            int32_t metadataId{};
            if (!Id(id) || !I32(metadataId)) return false;
            // Only records that carry a full definition are entered in metadata_, so a ClassWithId
            // must name the defining object and not another ClassWithId. Both objects then share
            // one class info.
            auto it = metadata_.find(metadataId);
            if (it == metadata_.end())
                return Fail("ClassWithId refers to unknown class " + std::to_string(metadataId));
            return ClassBody(id, it->second.info, it->second.typed, out, depth);
        }
        const bool typed = type == NrbfRecordType::SystemClassWithMembersAndTypes ||
                           type == NrbfRecordType::ClassWithMembersAndTypes;
        const bool hasLibrary =
            type == NrbfRecordType::ClassWithMembers || type == NrbfRecordType::ClassWithMembersAndTypes;
        auto info = std::make_shared<NrbfClassInfo>();
        int32_t count{};
        if (!Id(id) || !Text(info->name) || !Count(count, "member count")) return false;
        // Each name takes at least its length byte, so a count above the bytes left cannot be
        // real. This must come before the resize.
        if (static_cast<size_t>(count) > Left()) return Fail("more members than data");
        info->memberNames.resize(static_cast<size_t>(count));
        for (auto& name : info->memberNames)
            if (!Text(name)) return false;
        if (typed) {
            info->memberTypes.resize(static_cast<size_t>(count));
            // The stream holds the kinds of all members first and their details after that, so
            // these two loops cannot be merged.
            for (auto& t : info->memberTypes)
                if (!TypeKind(t)) return false;
            for (auto& t : info->memberTypes)
                if (!AdditionalInfo(t)) return false;
        }
        if (hasLibrary) {
            if (!LibraryName(info->library)) return false;
            // Classes without a library leave this field unset, so an unnamed library would make
            // the two impossible to tell apart.
            if (info->library.empty()) return Fail("class " + info->name + " in an unnamed library");
        }
        std::shared_ptr<const NrbfClassInfo> shared = std::move(info);
        // Stored before the body is read, so that a nested member can already be a ClassWithId of
        // this same class.
        metadata_[id] = {shared, typed};
        return ClassBody(id, std::move(shared), typed, out, depth);
    }

    bool Elements(NrbfArray& a, size_t total, int depth) {
        if (a.elementType.kind == NrbfBinaryType::Primitive) {
            // Dividing avoids an overflow in total * size. With 100 bytes left, 100 / 8 = 12
            // doubles are possible and a length of 13 is refused before the resize.
            if (total > Left() / MinWireSize(a.elementType.primitive))
                return Fail("array longer than the data");
            a.elements.resize(total);
            for (auto& e : a.elements)
                if (!Primitive(a.elementType.primitive, e)) return false;
            return true;
        }
        // An element needs either a byte of its own or a share of the null budget, so their sum is
        // the most that can follow.
        if (total > Left() + nullBudget_) return Fail("array longer than the data");
        // Reserves no more than the bytes left, so a long array made of null runs grows only as
        // its runs are read.
        a.elements.reserve(std::min(total, Left()));
        while (a.elements.size() < total) {
            NrbfValue v;
            uint32_t nulls{};
            int32_t ref{};
            if (!ValueRecord(v, true, depth, nulls, ref)) return false;
            if (nulls == 0) {
                // The size before push_back is the index the placeholder gets on the next line;
                // swapping the two lines would make the fixup fill the wrong slot.
                if (ref) fixups_.push_back({nullptr, &a, a.elements.size(), ref});
                a.elements.push_back(std::move(v));
                continue;
            }
            // The loop condition keeps the size below total, so the subtraction cannot wrap. With
            // 7 of 10 elements read, a run of 3 fits and a run of 4 fails.
            if (nulls > total - a.elements.size()) return Fail("a run of nulls passes the end of its array");
            if (nulls > 1) {
                if (nulls > nullBudget_) return Fail("too many null elements");
                // The budget is shared by all arrays of the stream, so many small arrays cannot
                // each use it in full. A single null is not charged, as its record already took
                // input bytes.
                nullBudget_ -= nulls;
            }
            a.elements.resize(a.elements.size() + nulls);
        }
        return true;
    }

    bool ArrayRecord(NrbfRecordType type, NrbfValue& out, int depth) {
        int32_t id{};
        if (!Id(id)) return false;
        NrbfType element;
        std::vector<int32_t> lengths, lowerBounds;
        if (type == NrbfRecordType::BinaryArray) {
            uint8_t shapeByte{};
            int32_t rank{};
            if (!U8(shapeByte)) return false;
            if (shapeByte > static_cast<uint8_t>(NrbfArrayShape::RectangularOffset))
                return Fail("bad array shape");
            auto shape = static_cast<NrbfArrayShape>(shapeByte);
            if (!Count(rank, "array rank")) return false;
            const bool rectangular =
                shape == NrbfArrayShape::Rectangular || shape == NrbfArrayShape::RectangularOffset;
            // Only rectangular shapes may have more than one dimension. The upper bound also
            // limits the two vectors sized by rank below.
            if (rank < 1 || rank > kMaxRank || (!rectangular && rank != 1)) return Fail("bad array rank");
            lengths.resize(static_cast<size_t>(rank));
            for (auto& n : lengths)
                if (!Count(n, "array length")) return false;
            // Relies on the shapes with lower bounds having the highest enum values. Lower bounds
            // may be negative, so they are read without Count.
            if (shape >= NrbfArrayShape::SingleOffset) {
                lowerBounds.resize(static_cast<size_t>(rank));
                for (auto& b : lowerBounds)
                    if (!I32(b)) return false;
            }
            if (!TypeKind(element) || !AdditionalInfo(element)) return false;
        } else {
            int32_t length{};
            if (!Count(length, "array length")) return false;
            lengths = {length};
            if (type == NrbfRecordType::ArraySinglePrimitive) {
                element.kind = NrbfBinaryType::Primitive;
                if (!PrimitiveEnum(element.primitive)) return false;
            } else {
                element.kind = type == NrbfRecordType::ArraySingleString ? NrbfBinaryType::String
                                                                         : NrbfBinaryType::Object;
            }
        }
        uint64_t total = 1;
        for (int32_t n : lengths) {
            total *= static_cast<uint64_t>(n);
            // Checked after each factor, so the product stays below 2^62 and cannot overflow 64
            // bits. Lengths of 65536 and 65536 give 2^32 and are refused.
            if (total > static_cast<uint64_t>(INT32_MAX)) return Fail("array too large");
        }
        // Created with no elements; Elements adds them once it has compared the total with the
        // data left.
        NrbfArray& a = doc_.NewArray(std::move(element), 0);
        a.lengths = std::move(lengths);
        a.lowerBounds = std::move(lowerBounds);
        if (!Register(id, &a)) return false;
        if (!Elements(a, static_cast<size_t>(total), depth)) return false;
        out = &a;
        return true;
    }

    bool ObjectRecord(uint8_t type, NrbfValue& out, int depth) {
        auto t = static_cast<NrbfRecordType>(type);
        switch (t) {
            case NrbfRecordType::BinaryArray:
            case NrbfRecordType::ArraySinglePrimitive:
            case NrbfRecordType::ArraySingleObject:
            case NrbfRecordType::ArraySingleString:
                return ArrayRecord(t, out, depth);
            default:
                return ClassRecord(t, out, depth);
        }
    }

    bool Stream() {
        uint8_t type{};
        int32_t rootId{}, headerId{}, major{}, minor{};
        if (!U8(type)) return false;
        if (type != static_cast<uint8_t>(NrbfRecordType::SerializedStreamHeader))
            return Fail("not a binary serialization stream");
        if (!I32(rootId) || !I32(headerId) || !I32(major) || !I32(minor)) return false;
        if (major != 1 || minor != 0) return Fail("unsupported stream version");
        for (;;) {
            if (!U8(type)) return false;
            auto t = static_cast<NrbfRecordType>(type);
            // The only successful way out of the loop: data that ends without a MessageEnd record
            // fails in U8 above.
            if (t == NrbfRecordType::MessageEnd) break;
            if (t == NrbfRecordType::BinaryLibrary) {
                if (!Library()) return false;
            } else if (t == NrbfRecordType::BinaryObjectString) {
                if (!StringRecord(nullptr)) return false;
            } else if (IsObjectRecord(type)) {
                // The value can be dropped, because the object is owned by the document and can be
                // found by its id.
                NrbfValue ignored;
                if (!ObjectRecord(type, ignored, 0)) return false;
            } else if (t == NrbfRecordType::MethodCall || t == NrbfRecordType::MethodReturn) {
                return Fail("remoting messages are not supported");
            } else {
                return Fail("unexpected record type " + std::to_string(type));
            }
        }
        // The table holds objects themselves and never references, so one lookup settles each
        // fixup and their order does not matter. Objects may refer to themselves or to each other
        // in a cycle.
        for (const Fixup& f : fixups_) {
            auto it = objects_.find(f.id);
            if (it == objects_.end()) return Fail("reference to unknown object " + std::to_string(f.id));
            if (f.owner)
                f.owner->values[f.index] = it->second.value;
            else
                f.array->elements[f.index] = it->second.value;
        }
        // The root may be a class, an array or a string. A root id of 0 ends up as missing, since
        // no object can be registered under 0.
        auto root = objects_.find(rootId);
        if (root == objects_.end()) return Fail("the root object " + std::to_string(rootId) + " is missing");
        doc_.root = root->second.value;
        return true;
    }

    struct Metadata {
        std::shared_ptr<const NrbfClassInfo> info;
        // False when the definition gave member names without types; ClassBody then expects a
        // record for each member.
        bool typed = true;
    };

    std::span<const uint8_t> in_;
    NrbfReader::Limits limits_;
    size_t pos_ = 0;
    size_t nullBudget_ = 0;
    std::string error_;
    NrbfDocument doc_;
    std::unordered_map<int32_t, Entry> objects_;
    std::unordered_map<int32_t, Metadata> metadata_;
    std::unordered_map<int32_t, std::string> libraries_;
    // Holds pointers into doc_, so it must be worked off before Run moves the document out.
    std::vector<Fixup> fixups_;
};

}  // namespace

NrbfReadResult NrbfReader::Read(std::span<const uint8_t> bytes, const Limits& limits) {
    return Parser(bytes, limits).Run();
}

// A failed file read returns the text SafeFile put into r.error, while a parse error gets the path
// put in front here. maxFileBytes applies only on this route; Read does not look at it.
NrbfReadResult NrbfReader::ReadFile(const std::string& path, const Limits& limits) {
    NrbfReadResult r;
    std::optional<std::vector<uint8_t>> bytes = SafeFile::Read(path, limits.maxFileBytes, &r.error);
    if (!bytes) return r;
    // Replaces the whole result. The byte buffer has to stay alive until this call returns, as the
    // parser only views it.
    r = Read(*bytes, limits);
    if (!r.document) r.error = path + ": " + r.error;
    return r;
}

}  // namespace engine
