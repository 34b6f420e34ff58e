/*
 * Serializes an object graph breadth first into a byte vector. Run writes the header, gives the
 * root id 1 and then empties a queue of class and array objects. While one object is being
 * written, each object it refers to gets an id and, on first sight, a place in the queue, so the
 * stream holds just the id at that point and the body follows later. This is what makes shared
 * objects and cycles come out right. Objects, strings and assembly names draw their ids from one
 * counter, and an assembly's record has to be out before the record that uses its id begins.
 */
#include "engine/serialization/NrbfWriter.h"

#include <cstring>
#include <deque>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "engine/files/SafeFile.h"

namespace engine {

namespace {

constexpr int32_t kHeaderId = -1;  // what BinaryFormatter writes when there is no remoting header

// Appends encoded values to a vector owned by the caller, which has to outlive this object because
// only a reference is kept.
class Out {
public:
    explicit Out(std::vector<uint8_t>& bytes) : b_(bytes) {}
    void U8(uint8_t v) { b_.push_back(v); }
    void Record(NrbfRecordType t) { U8(static_cast<uint8_t>(t)); }
    // Copies the value into an unsigned integer of the same size and shifts the bytes out low
    // first, so the result does not depend on the host's byte order. The float 1.0f has the bits
    // 0x3F800000 and goes out as 00 00 80 3F.
    template <typename T>
    void Le(T v) {
        using Bits =
            std::conditional_t<sizeof(T) == 1, uint8_t,
                               std::conditional_t<sizeof(T) == 2, uint16_t,
                                                  std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
        static_assert(sizeof(Bits) == sizeof(T));
        Bits bits;
        std::memcpy(&bits, &v, sizeof(T));
        for (size_t i = 0; i < sizeof(T); ++i) b_.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
    void I32(int32_t v) { Le(v); }
    // LengthPrefixedString: the byte length in 7-bit groups, low group first, then the UTF-8 bytes.
    void Text(std::string_view s) {
        if (s.size() > static_cast<size_t>(INT32_MAX)) throw NrbfModelError("string too long to serialize");
        auto n = static_cast<uint32_t>(s.size());
        // The high bit of a byte says that another group follows. A length of 300 is 0x12C: its
        // low seven bits give 0x2C, written as AC, and the remaining 2 is written as 02. The test
        // stands at the end so that an empty string still gets its single 00 byte.
        do {
            uint8_t group = n & 0x7F;
            n >>= 7;
            U8(n ? (group | 0x80) : group);
        } while (n);
        b_.insert(b_.end(), s.begin(), s.end());
    }
    // Encodes one UTF-16 unit as one to three UTF-8 bytes with no length in front, since the lead
    // byte tells the length. U+0041 becomes 41, and U+20AC becomes E2 82 AC.
    void Char(char16_t c) {
        if (c < 0x80) {
            U8(static_cast<uint8_t>(c));
        } else if (c < 0x800) {
            U8(static_cast<uint8_t>(0xC0 | (c >> 6)));
            U8(static_cast<uint8_t>(0x80 | (c & 0x3F)));
        } else {
            U8(static_cast<uint8_t>(0xE0 | (c >> 12)));
            U8(static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F)));
            U8(static_cast<uint8_t>(0x80 | (c & 0x3F)));
        }
    }

private:
    std::vector<uint8_t>& b_;
};

bool IsArrayKind(NrbfBinaryType k) {
    return k == NrbfBinaryType::ObjectArray || k == NrbfBinaryType::StringArray ||
           k == NrbfBinaryType::PrimitiveArray;
}

// Holds the state of a single write. The id counter and the tables are not reset by Run, so a
// second Run on the same object would number its root higher than the 1 that the header names.
class GraphWriter {
public:
    GraphWriter(std::vector<uint8_t>& bytes, NrbfWriter::Options options) : out_(bytes), options_(options) {}

    void Run(const NrbfDocument& doc) {
        const NrbfValue& root = doc.root;
        // The header names the root by id, and a null or a bare primitive has none.
        if (!root.Class() && !root.Array() && !root.IsString())
            throw NrbfModelError("the root of a serialized graph must be an object, an array or a string");
        out_.Record(NrbfRecordType::SerializedStreamHeader);
        // This number is written before any id exists. It holds because the first NewId call after
        // it is the root's, through WriteString or Reference, so nothing may take an id in
        // between.
        out_.I32(1);  // the root's id: the first id handed out
        out_.I32(kHeaderId);
        out_.I32(1);  // major version
        out_.I32(0);  // minor version
        if (root.IsString()) {
            WriteString(*root.String());
        } else {
            // Writes no bytes: it gives the root its id and makes it the first entry of the queue.
            Reference(root);
            while (!queue_.empty()) {
                // Taken as a copy because pop_front destroys the entry. Writing the object may add
                // more entries at the back, so the loop ends once an object graph brings up
                // nothing new.
                NrbfValue next = queue_.front();
                queue_.pop_front();
                if (const NrbfClass* c = next.Class())
                    WriteClass(*c, ids_.at(c));
                else
                    WriteArray(*next.Array(), ids_.at(next.Array()));
            }
        }
        out_.Record(NrbfRecordType::MessageEnd);
    }

private:
    int32_t NewId() {
        // INT32_MAX itself is not handed out, so the increment below cannot overflow.
        if (nextId_ == INT32_MAX) throw NrbfModelError("too many objects to serialize");
        return nextId_++;
    }

    // The id of a class or array object, handing out a new one (and queueing the object) on first sight.
    int32_t Reference(const NrbfValue& v) {
        // Objects are told apart by address, so two objects with equal content stay two objects.
        // The value must hold a class or an array; anything else would give a null key.
        const void* key =
            v.Class() ? static_cast<const void*>(v.Class()) : static_cast<const void*>(v.Array());
        auto it = ids_.find(key);
        if (it != ids_.end()) return it->second;
        int32_t id = NewId();
        // The id is stored before the object's body is written. If A refers to B and B back to A,
        // the second look at A finds its id here and the walk ends.
        ids_.emplace(key, id);
        queue_.push_back(v);
        return id;
    }

    // Returns the id of an assembly name. The first call for a name also writes a whole
    // BinaryLibrary record, so it may be called between records but not in the middle of one.
    int32_t Library(const std::string& name) {
        if (name.empty()) throw NrbfModelError("a class type needs the name of its assembly");
        auto it = libraries_.find(name);
        if (it != libraries_.end()) return it->second;
        int32_t id = NewId();
        libraries_.emplace(name, id);
        out_.Record(NrbfRecordType::BinaryLibrary);
        out_.I32(id);
        out_.Text(name);
        return id;
    }

    void DeclareLibraryOf(const NrbfType& t) {
        if (t.kind == NrbfBinaryType::Class) Library(t.library);
    }

    // Takes a new id even for text that was written before; looking for an earlier copy is up to
    // RecordValue. With sharing switched off, strings_ stays empty.
    void WriteString(const std::string& s) {
        int32_t id = NewId();
        if (options_.shareEqualStrings) strings_.emplace(s, id);
        out_.Record(NrbfRecordType::BinaryObjectString);
        out_.I32(id);
        out_.Text(s);
    }

    void TypeEnum(const NrbfType& t) { out_.U8(static_cast<uint8_t>(t.kind)); }

    // Writes what a type needs beyond its kind byte: the primitive type, or the class name with
    // its library id. Kinds such as String and Object need nothing more.
    void AdditionalInfo(const NrbfType& t) {
        switch (t.kind) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray:
                if (!NrbfIsValuePrimitive(t.primitive))
                    throw NrbfModelError(std::string("not a member primitive type: ") +
                                         NrbfPrimitiveName(t.primitive));
                out_.U8(static_cast<uint8_t>(t.primitive));
                break;
            case NrbfBinaryType::SystemClass:
                out_.Text(t.className);
                break;
            case NrbfBinaryType::Class:
                out_.Text(t.className);
                // This is in the middle of a record, so the library can only be looked up, not
                // declared. Callers run DeclareLibraryOf on the type first; without that, at()
                // throws.
                out_.I32(libraries_.at(t.library));
                break;
            default:
                break;
        }
    }

    void Primitive(const NrbfValue& v, NrbfPrimitive type) {
        // The bytes that follow carry no type of their own, so a reader takes their width from the
        // declaration. The kinds must therefore match exactly: an int64_t in an Int32 slot is
        // refused even when its value is small, and so is a null.
        if (v.Primitive() != type)
            throw NrbfModelError(std::string("value does not fit its declared type ") +
                                 NrbfPrimitiveName(type));
        std::visit(
            [this](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                // The order of the branches matters: char16_t is an arithmetic type too, and in
                // the last branch it would go out as two raw bytes instead of UTF-8.
                if constexpr (std::is_same_v<T, bool>)
                    out_.U8(x ? 1 : 0);
                else if constexpr (std::is_same_v<T, char16_t>)
                    out_.Char(x);
                else if constexpr (std::is_same_v<T, NrbfDecimal>)
                    out_.Text(x.text);
                else if constexpr (std::is_same_v<T, NrbfTimeSpan>)
                    out_.Le(x.ticks);
                else if constexpr (std::is_same_v<T, NrbfDateTime>)
                    out_.Le(x.raw);
                else if constexpr (std::is_arithmetic_v<T>)
                    out_.Le(x);
            },
            v.variant());
    }

    // Whether a value may stand where `declared` is expected (BinaryFormatter checks the same on reading).
    static void CheckFits(const NrbfValue& v, const NrbfType& declared) {
        // Null fits here because RecordValue gets the slots that are not declared primitive;
        // WriteClass and Elements send the primitive ones to Primitive, which refuses null.
        if (v.IsNull()) return;
        bool ok = true;
        switch (declared.kind) {
            case NrbfBinaryType::Object:
                break;
            case NrbfBinaryType::String:
                ok = v.IsString();
                break;
            case NrbfBinaryType::SystemClass:
            case NrbfBinaryType::Class:
                // Class names are not compared. An array is accepted as well, since a class type
                // can name an array type such as "OrbKit.TrackItem[]".
                ok = v.Class() || v.Array();
                break;
            case NrbfBinaryType::ObjectArray:
                ok = v.Array() && v.Array()->elementType.kind == NrbfBinaryType::Object;
                break;
            case NrbfBinaryType::StringArray:
                ok = v.Array() && v.Array()->elementType.kind == NrbfBinaryType::String;
                break;
            case NrbfBinaryType::PrimitiveArray:
                // Both the kind and the primitive must agree, so an Int32 array does not fit a
                // slot declared as a Byte array.
                ok = v.Array() && v.Array()->elementType.kind == NrbfBinaryType::Primitive &&
                     v.Array()->elementType.primitive == declared.primitive;
                break;
            case NrbfBinaryType::Primitive:
                ok = v.Primitive() == declared.primitive;
                break;
        }
        if (!ok) throw NrbfModelError("value does not fit its declared member type");
    }

    // A value written as a record of its own: null, a string, a reference, or a typed primitive.
    void RecordValue(const NrbfValue& v, const NrbfType& declared) {
        CheckFits(v, declared);
        if (v.IsNull()) {
            out_.Record(NrbfRecordType::ObjectNull);
        } else if (const std::string* s = v.String()) {
            // The lookup goes by content. With sharing on, the second "jump" in a graph becomes a
            // reference to the id of the first; with sharing off, the end iterator sends each
            // string to WriteString.
            auto it = options_.shareEqualStrings ? strings_.find(*s) : strings_.end();
            if (it != strings_.end()) {
                out_.Record(NrbfRecordType::MemberReference);
                out_.I32(it->second);
            } else {
                WriteString(*s);
            }
        } else if (v.Class() || v.Array()) {
            // The object's own record may come much later in the stream. Its id is already fixed,
            // so the reference can point forward.
            int32_t id = Reference(v);
            out_.Record(NrbfRecordType::MemberReference);
            out_.I32(id);
        } else {
            if (declared.kind != NrbfBinaryType::Object)
                throw NrbfModelError("a primitive value in a slot declared as an object type");
            // The slot is declared as a plain object and does not tell what it holds, so the
            // primitive's type byte goes ahead of its value.
            out_.Record(NrbfRecordType::MemberPrimitiveTyped);
            out_.U8(static_cast<uint8_t>(v.Primitive()));
            Primitive(v, v.Primitive());
        }
    }

    // Array elements: runs of nulls shrink to one record.
    void Elements(const std::vector<NrbfValue>& elements, const NrbfType& type) {
        // Primitive elements are packed one after another without record bytes, whichever array
        // record precedes them.
        if (type.kind == NrbfBinaryType::Primitive) {
            for (const auto& e : elements) Primitive(e, type.primitive);
            return;
        }
        for (size_t i = 0; i < elements.size();) {
            if (!elements[i].IsNull()) {
                RecordValue(elements[i], type);
                ++i;
                continue;
            }
            // Counts the nulls from i on. One null takes a single byte, 2 to 255 take a record
            // byte and a count byte, and longer runs take a record byte and a four-byte count. 300
            // nulls thus shrink to five bytes.
            size_t run = 0;
            while (i + run < elements.size() && elements[i + run].IsNull()) ++run;
            i += run;
            if (run == 1) {
                out_.Record(NrbfRecordType::ObjectNull);
            } else if (run < 256) {
                out_.Record(NrbfRecordType::ObjectNullMultiple256);
                out_.U8(static_cast<uint8_t>(run));
            } else {
                out_.Record(NrbfRecordType::ObjectNullMultiple);
                // The cast cannot lose anything, because WriteArray refuses arrays of more than
                // INT32_MAX elements.
                out_.I32(static_cast<int32_t>(run));
            }
        }
    }

    // The id of the first object written with the same class shape, or 0.
    int32_t KnownMetadata(const NrbfClassInfo& info) const {
        // The name narrows the search, but the whole shape decides: a class of the same name with
        // a different shape is not matched and gets metadata of its own. Comparing addresses first
        // saves the full comparison when objects share one info.
        auto it = metadata_.find(info.name);
        if (it == metadata_.end()) return 0;
        for (const auto& [known, id] : it->second)
            if (known == &info || *known == info) return id;
        return 0;
    }

    void WriteClass(const NrbfClass& c, int32_t id) {
        const NrbfClassInfo& info = c.info();
        const bool typed = info.hasMemberTypes();
        // Values are written by position and without a count, so a mismatch would make a reader
        // take later bytes for the wrong member.
        if (c.values.size() != info.memberNames.size() ||
            (typed && info.memberTypes.size() != info.memberNames.size()))
            throw NrbfModelError("class " + info.name + ": member names, types and values do not match");
        // Libraries write records of their own, so they are all declared before the first byte of
        // the class record. Those already declared add nothing.
        if (!info.isSystemClass()) Library(info.library);
        if (typed)
            for (const auto& t : info.memberTypes) DeclareLibraryOf(t);

        // A known shape is not repeated: the record holds this object's id and the id of the
        // object that carried the names and types, and the values follow at once.
        if (int32_t metadataId = KnownMetadata(info)) {
            out_.Record(NrbfRecordType::ClassWithId);
            out_.I32(id);
            out_.I32(metadataId);
        } else {
            // Metadata has no id of its own; it is found through the id of the first object that
            // carried it.
            metadata_[info.name].emplace_back(&info, id);
            if (typed)
                out_.Record(info.isSystemClass() ? NrbfRecordType::SystemClassWithMembersAndTypes
                                                 : NrbfRecordType::ClassWithMembersAndTypes);
            else
                out_.Record(info.isSystemClass() ? NrbfRecordType::SystemClassWithMembers
                                                 : NrbfRecordType::ClassWithMembers);
            out_.I32(id);
            out_.Text(info.name);
            out_.I32(static_cast<int32_t>(info.memberNames.size()));
            for (const auto& name : info.memberNames) out_.Text(name);
            if (typed) {
                // The format wants the kinds of all members first and then the extra information
                // of all members, so the two loops cannot be merged. For an Int32 and a String
                // member the bytes are 00 01 and then 08.
                for (const auto& t : info.memberTypes) TypeEnum(t);
                for (const auto& t : info.memberTypes) AdditionalInfo(t);
            }
            if (!info.isSystemClass()) out_.I32(libraries_.at(info.library));
        }

        // Without declared types each member counts as a plain object, so RecordValue puts a type
        // byte before primitives.
        const NrbfType untyped = NrbfType::Object();
        for (size_t i = 0; i < c.values.size(); ++i) {
            const NrbfType& t = typed ? info.memberTypes[i] : untyped;
            if (t.kind == NrbfBinaryType::Primitive)
                Primitive(c.values[i], t.primitive);
            else
                RecordValue(c.values[i], t);
        }
    }

    void WriteArray(const NrbfArray& a, int32_t id) {
        const NrbfType& t = a.elementType;
        if (a.lengths.empty() || a.lengths.size() > 32)
            throw NrbfModelError("an array needs 1 to 32 dimensions");
        if (!a.lowerBounds.empty() && a.lowerBounds.size() != a.lengths.size())
            throw NrbfModelError("an array needs one lower bound per dimension");
        // The limit is checked after each factor. Both operands are then below 2^31, so the 64-bit
        // product cannot overflow before it is tested. Lengths of 65536 by 65536 give 2^32 and are
        // refused; a length of 0 needs an empty element list.
        uint64_t count = 1;
        for (int32_t n : a.lengths) {
            if (n < 0) throw NrbfModelError("negative array length");
            count *= static_cast<uint64_t>(n);
            if (count > static_cast<uint64_t>(INT32_MAX)) throw NrbfModelError("array too long to serialize");
        }
        if (count != a.elements.size())
            throw NrbfModelError("array element count does not match its lengths");
        // Lower bounds that are all zero are the same as none, so such an array can still use the
        // short records.
        bool offset = false;
        for (int32_t b : a.lowerBounds) offset = offset || b != 0;

        // The short records have room for one length and no lower bound. Other arrays, and those
        // of class, system class or array elements, need the general BinaryArray record.
        const bool simple = a.lengths.size() == 1 && !offset;
        if (simple && t.kind == NrbfBinaryType::Primitive) {
            if (!NrbfIsValuePrimitive(t.primitive))
                throw NrbfModelError("not an array element primitive type");
            out_.Record(NrbfRecordType::ArraySinglePrimitive);
            out_.I32(id);
            out_.I32(a.lengths[0]);
            out_.U8(static_cast<uint8_t>(t.primitive));
        } else if (simple && (t.kind == NrbfBinaryType::String || t.kind == NrbfBinaryType::Object)) {
            out_.Record(t.kind == NrbfBinaryType::String ? NrbfRecordType::ArraySingleString
                                                         : NrbfRecordType::ArraySingleObject);
            out_.I32(id);
            out_.I32(a.lengths[0]);
        } else {
            // Has to come before the record byte below, because it may write a BinaryLibrary
            // record.
            DeclareLibraryOf(t);
            // The number of dimensions is looked at first, so a two-dimensional array whose
            // elements are arrays counts as Rectangular, not Jagged.
            NrbfArrayShape shape = a.lengths.size() > 1  ? NrbfArrayShape::Rectangular
                                   : IsArrayKind(t.kind) ? NrbfArrayShape::Jagged
                                                         : NrbfArrayShape::Single;
            // Each shape with lower bounds is numbered three above its plain one: Single 0 becomes
            // 3, Jagged 1 becomes 4, Rectangular 2 becomes 5.
            if (offset) shape = static_cast<NrbfArrayShape>(static_cast<uint8_t>(shape) + 3);
            out_.Record(NrbfRecordType::BinaryArray);
            out_.I32(id);
            out_.U8(static_cast<uint8_t>(shape));
            out_.I32(static_cast<int32_t>(a.lengths.size()));
            for (int32_t n : a.lengths) out_.I32(n);
            if (offset)
                for (int32_t b : a.lowerBounds) out_.I32(b);
            TypeEnum(t);
            AdditionalInfo(t);
        }
        Elements(a.elements, t);
    }

    Out out_;
    NrbfWriter::Options options_;
    int32_t nextId_ = 1;
    // Keyed by object address, so the document's objects must stay where they are during the
    // write.
    std::unordered_map<const void*, int32_t> ids_;
    std::deque<NrbfValue> queue_;
    std::unordered_map<std::string, int32_t> libraries_;
    // Views into the document's strings, which outlive the write.
    std::unordered_map<std::string_view, int32_t> strings_;
    // By class name, the shapes written so far, each with the id of its first object. The pointers
    // lead into the document, which has to outlive the writer.
    std::unordered_map<std::string, std::vector<std::pair<const NrbfClassInfo*, int32_t>>> metadata_;
};

}  // namespace

// A model error leaves as an exception, so the caller does not receive a half-written stream.
std::vector<uint8_t> NrbfWriter::Write(const NrbfDocument& doc, Options options) {
    std::vector<uint8_t> bytes;
    GraphWriter(bytes, options).Run(doc);
    return bytes;
}

bool NrbfWriter::WriteFile(const std::string& path, const NrbfDocument& doc, std::string* error) {
    // The whole stream is built before the file is touched, so a model error throws while the old
    // file is still in place.
    return WriteBytesToFile(path, Write(doc), error);
}

bool NrbfWriter::WriteBytesToFile(const std::string& path, const std::vector<uint8_t>& bytes,
                                  std::string* error) {
    return SafeFile::Replace(path, bytes, error);
}

}  // namespace engine
