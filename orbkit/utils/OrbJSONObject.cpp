/*
 * Implements a shared JSON value: one tagged payload that holds a scalar, text, a container or
 * another wrapper, together with its conversions, member access, cloning and comparison. The kind
 * says how the payload bytes are to be read, and for text a second tag says where the characters
 * lie. Containers and inner wrappers are held as raw addresses that each own one reference, taken
 * on construction or copy and dropped on destruction or release. The release functions for values,
 * dictionaries and lists call one another to take a tree apart, and hand each block back to the
 * node pool with the size it was allocated with. Copies of a wrapper share its container, so a
 * change made through one is seen through the others, while Clone builds a separate tree.
 */
#include "orbkit/utils/OrbJSONObject.h"

#include <cmath>
#include <functional>
#include <limits>
#include <new>
#include <type_traits>

#include "orbkit/utils/NumberFormat.h"
#include "orbkit/utils/OrbJSON.h"
#include "orbkit/utils/OrbJSONCountedText.h"

namespace OrbKit::Utils {

namespace {

using Kind = OrbJSONObject::Kind;

// The platform's type names; `s` of a container gives them, as the original did.
constexpr const char* kDictTypeName =
    "System.Collections.Generic.Dictionary`2[System.String,OrbKit.Utils.OrbJSONObject]";
constexpr const char* kListTypeName = "System.Collections.Generic.List`1[OrbKit.Utils.OrbJSONObject]";

// Being [[noreturn]], these three helpers may end a branch of a conversion that otherwise has to
// return a value.
[[noreturn]] void ThrowCast(const char* target) {
    throw OrbJSONConversionError(std::string("OrbJSONObject: the held value cannot be converted to ") +
                                 target);
}

[[noreturn]] void ThrowOverflow(const char* target) {
    throw OrbJSONConversionError(std::string("OrbJSONObject: value was too large or too small for ") +
                                 target);
}

[[noreturn]] void ThrowFormat(const char* target) {
    throw OrbJSONConversionError(std::string("OrbJSONObject: text is not a valid ") + target);
}

// A double to an integer range: nearest integer, halves to the even neighbour, then the range check.
std::int64_t RoundToRange(double value, std::int64_t min, std::int64_t max, const char* target) {
    // nearbyint follows the current rounding mode, by default 2.5 to 2 and 3.5 to 4. Rounding
    // comes before the range check, so for Int16 32767.4 is accepted as 32767, while 32767.5
    // becomes 32768 and overflows.
    const double rounded = std::nearbyint(value);
    // 2^63 is the first double beyond the 64-bit range; the narrower ranges are exact in a double.
    const double upper = max == std::numeric_limits<std::int64_t>::max() ? 9223372036854775808.0
                                                                         : static_cast<double>(max) + 1;
    // The condition is written as a negated "in range" so that NaN, which fails every comparison,
    // ends as an overflow and never reaches the cast.
    if (!(rounded >= static_cast<double>(min) && rounded < upper)) ThrowOverflow(target);
    return static_cast<std::int64_t>(rounded);
}

// The common path of l, i and si, which differ only in the range and the name used in messages.
// Nothing counts as 0; containers and wrappers around another value are refused with a cast error.
std::int64_t ToInteger(const OrbJSONObject& value, std::int64_t min, std::int64_t max, const char* target) {
    switch (value.kind()) {
        case Kind::Nothing:
            return 0;
        case Kind::Bool:
            return value.boolValue() ? 1 : 0;
        case Kind::Int: {
            const std::int64_t v = value.intValue();
            if (v < min || v > max) ThrowOverflow(target);
            return v;
        }
        case Kind::UInt: {
            const std::uint64_t v = value.uintValue();
            // The callers pass a positive `max`, so the comparison can be made unsigned; a value
            // such as 2^63 would turn negative if it were cast first. No lower check is needed for
            // an unsigned value.
            if (v > static_cast<std::uint64_t>(max)) ThrowOverflow(target);
            return static_cast<std::int64_t>(v);
        }
        case Kind::Double:
            return RoundToRange(value.doubleValue(), min, max, target);
        case Kind::Float:
            return RoundToRange(value.floatValue(), min, max, target);
        case Kind::String: {
            const auto parsed = NumberFormat::ParseInteger(value.text());
            if (parsed.status == NumberFormat::Status::Format) ThrowFormat(target);
            // The parser reports text beyond 64 bits by its status; the comparison with the range
            // catches what fits 64 bits but not the target, such as "70000" for Int16.
            if (parsed.status == NumberFormat::Status::Overflow || parsed.value < min || parsed.value > max) {
                ThrowOverflow(target);
            }
            return parsed.value;
        }
        default:
            ThrowCast(target);
    }
}

// The counterpart of ToInteger for d and f. There is no range to check for the integer kinds, but
// those beyond 2^53 may be rounded to a neighbouring double.
double ToReal(const OrbJSONObject& value, const char* target) {
    switch (value.kind()) {
        case Kind::Nothing:
            return 0;
        case Kind::Bool:
            return value.boolValue() ? 1 : 0;
        case Kind::Int:
            return static_cast<double>(value.intValue());
        case Kind::UInt:
            return static_cast<double>(value.uintValue());
        case Kind::Double:
            return value.doubleValue();
        case Kind::Float:
            return value.floatValue();
        case Kind::String: {
            const auto parsed = NumberFormat::ParseFloat(value.text());
            if (parsed.status == NumberFormat::Status::Format) ThrowFormat(target);
            if (parsed.status == NumberFormat::Status::Overflow) ThrowOverflow(target);
            return parsed.value;
        }
        default:
            ThrowCast(target);
    }
}

// Folds only the ASCII letters, independent of the locale; other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// NaN compares unequal to itself, so the second test is what makes two NaN values the same. Zero
// and negative zero are the same through the first.
bool SameReal(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Applied to whatever the two Set methods store. A null handle stays null, but a wrapper that
// holds nothing is put inside a second wrapper, so the stored element is of kind Wrapper and
// differs from a plain JSON null.
OrbJSONObjectPtr WrapForStore(const OrbJSONObjectPtr& value) {
    if (!value) return nullptr;
    if (!value->isNull()) return value;
    return OrbJSONObject::Make(value);
}

// What writing a number and reading the text back gives: a plain integer text reads as a 64-bit integer,
// anything with a '.' as a double. The exponent form ("1E-07") would not read back at all, so it stays a
// double; the infinities and NaN are written as null.
OrbJSONObjectPtr CloneReal(double value, int digits) {
    if (!std::isfinite(value)) return nullptr;
    const std::string text = NumberFormat::General(value, digits);
    if (text.find('.') == std::string::npos && text.find('E') == std::string::npos) {
        // A 3.0 whose text is "3" therefore comes back as the integer 3, while 0.5 stays a double.
        return OrbJSONObject::Make(NumberFormat::ParseInteger(text).value);
    }
    // The result is taken from the text, not from `value`, so digits the text does not carry are
    // dropped. A Float also comes back as a Double.
    return OrbJSONObject::Make(NumberFormat::ParseFloat(text).value);
}

// Declared ahead because CloneHeld and CloneElement call each other, one step for each level of
// the tree.
OrbJSONObjectPtr CloneElement(const OrbJSONObjectPtr& element, int depth);

// Copies by kind into new values. `depth` is the number of containers around this one: Clone
// starts at 0, and each nested container adds 1.
OrbJSONObjectPtr CloneHeld(const OrbJSONObject& value, int depth) {
    switch (value.kind()) {
        case Kind::Nothing:
            return nullptr;
        case Kind::Dict: {
            // Checked before descending, so containers at depths 0 to kMaxDepth - 1 are copied and
            // the next one throws. This also ends the clone of a dictionary that contains itself.
            if (depth >= OrbJSON::kMaxDepth)
                throw OrbJSONUsageError("OrbJSONObject: value nested too deeply");
            const OrbJSONObject::Dict& source = *value.dict();
            auto copy = OrbJSONObject::Dict::Make(source.size());
            for (const auto& [key, member] : source) copy->Set(key, CloneElement(member, depth + 1));
            return OrbJSONObject::Make(std::move(copy));
        }
        case Kind::List: {
            if (depth >= OrbJSON::kMaxDepth)
                throw OrbJSONUsageError("OrbJSONObject: value nested too deeply");
            const OrbJSONObject::List& source = *value.list();
            auto copy = OrbJSONObject::List::Make(source.size());
            for (const OrbJSONObjectPtr& element : source) copy->push_back(CloneElement(element, depth + 1));
            return OrbJSONObject::Make(std::move(copy));
        }
        case Kind::String:
            return OrbJSONObject::MakeText(value.text());
        case Kind::Bool:
            return OrbJSONObject::Make(value.boolValue());
        case Kind::Int:
            return OrbJSONObject::Make(value.intValue());
        case Kind::UInt: {
            const std::uint64_t v = value.uintValue();
            // Values up to 2^63 - 1 change their kind to Int, as they would when read back. A
            // cloned UInt 5 is thus an Int 5, and Equals calls the two different because their
            // kinds differ.
            if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                return OrbJSONObject::Make(static_cast<std::int64_t>(v));
            }
            return OrbJSONObject::Make(v);  // beyond the reader's range: kept rather than lost
        }
        case Kind::Double:
            return CloneReal(value.doubleValue(), NumberFormat::kDoubleDigits);
        case Kind::Float:
            return CloneReal(value.floatValue(), NumberFormat::kFloatDigits);
        case Kind::Wrapper:
            // A nested wrapper is flattened to text: one around a list becomes a string that holds
            // the list's JSON.
            return OrbJSONObject::MakeText(value.wrapped().ToString());
    }
    return nullptr;
}

// Tells two kinds of emptiness apart: a null handle is JSON null and is copied as such, while a
// wrapper that holds nothing is an error.
OrbJSONObjectPtr CloneElement(const OrbJSONObjectPtr& element, int depth) {
    if (!element) return nullptr;
    if (element->isNull()) throw OrbJSONUsageError("JSON: a wrapper that holds nothing has no JSON form");
    return CloneHeld(*element, depth);
}

}  // namespace

// The visitor picks the kind from the alternative held at compile time. The kind has to be set
// with the payload, since the stored bytes do not say what type they are.
OrbJSONObject::OrbJSONObject(const Value& value) {
    // A null container or wrapper handle means "nothing".
    std::visit(
        [this](const auto& held) {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::string>) {
                StoreText(held);
            } else if constexpr (std::is_same_v<T, DictPtr>) {
                if (held) {
                    _kind = Kind::Dict;
                    // Copying the handle takes a reference, and Detach hands out the address
                    // without dropping it. The wrapper now owns that reference, and its
                    // destruction gives it back. The list and wrapper branches work the same way.
                    Store(DictPtr(held).Detach());
                }
            } else if constexpr (std::is_same_v<T, ListPtr>) {
                if (held) {
                    _kind = Kind::List;
                    Store(ListPtr(held).Detach());
                }
            } else if constexpr (std::is_same_v<T, OrbJSONObjectPtr>) {
                if (held) {
                    _kind = Kind::Wrapper;
                    Store(OrbJSONObjectPtr(held).Detach());
                }
            } else if constexpr (!std::is_same_v<T, std::monostate>) {
                // What is left here are the scalars; Float is the last case because each other
                // type has been tested. A monostate falls through all branches and leaves the
                // members at their defaults.
                _kind = std::is_same_v<T, bool>            ? Kind::Bool
                        : std::is_same_v<T, std::int64_t>  ? Kind::Int
                        : std::is_same_v<T, std::uint64_t> ? Kind::UInt
                        : std::is_same_v<T, double>        ? Kind::Double
                                                           : Kind::Float;
                Store(held);
            }
        },
        value);
}

// The handle comes by value and is detached, so the caller's reference moves into the wrapper with
// no further counting. The two constructors below do the same.
OrbJSONObject::OrbJSONObject(DictPtr value) noexcept {
    if (!value) return;
    _kind = Kind::Dict;
    Store(value.Detach());
}

OrbJSONObject::OrbJSONObject(ListPtr value) noexcept {
    if (!value) return;
    _kind = Kind::List;
    Store(value.Detach());
}

OrbJSONObject::OrbJSONObject(OrbJSONObjectPtr value) noexcept {
    if (!value) return;
    _kind = Kind::Wrapper;
    Store(value.Detach());
}

// A shallow copy: containers and inner wrappers are shared under one more reference, and only text
// is duplicated. The reference count is not taken over from `other`.
OrbJSONObject::OrbJSONObject(const OrbJSONObject& other) : _kind(other._kind) {
    switch (_kind) {
        case Kind::String:
            // Text that trails the other object's block cannot be copied with the bytes, as this
            // object has no such room behind it. StoreText chooses between inline and a block of
            // its own.
            StoreText(other.text());
            break;
        case Kind::Dict:
            OrbJSONRetain(other.Load<Dict*>());
            Store(other.Load<Dict*>());
            break;
        case Kind::List:
            OrbJSONRetain(other.Load<List*>());
            Store(other.Load<List*>());
            break;
        case Kind::Wrapper:
            OrbJSONRetain(other.Load<OrbJSONObject*>());
            Store(other.Load<OrbJSONObject*>());
            break;
        default:
            // The scalar kinds own nothing, so their payload can be copied as raw bytes whatever
            // the type.
            std::memcpy(_bytes, other._bytes, sizeof _bytes);
            break;
    }
}

OrbJSONObject::~OrbJSONObject() {
    switch (_kind) {
        case Kind::String:
            // Only text in a block of its own has something to give back. Inline text lies in the
            // object, and trailing text goes with the object's block.
            if (_text == kOwnText) OrbJSONCountedText::Release(Load<char*>());
            break;
        case Kind::Dict:
            OrbJSONRelease(Load<Dict*>());
            break;
        case Kind::List:
            OrbJSONRelease(Load<List*>());
            break;
        case Kind::Wrapper:
            OrbJSONRelease(Load<OrbJSONObject*>());
            break;
        default:
            break;
    }
}

namespace {

constexpr const char* kTextTooLong = "OrbJSONObject: text longer than 4 GB";

}  // namespace

// `_text` has two uses: up to kInlineText it is the length of text kept in the payload, and above
// that it is a marker for where the text lies instead. Length 0 is ordinary inline text.
void OrbJSONObject::StoreText(std::string_view text) {
    _kind = Kind::String;
    if (text.size() <= kInlineText) {
        _text = static_cast<std::uint8_t>(text.size());
        // An empty view may carry a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!text.empty()) std::memcpy(_bytes, text.data(), text.size());
        return;
    }
    char* block = OrbJSONCountedText::Allocate(text, kTextTooLong);
    _text = kOwnText;
    Store(block);
}

// Puts longer text in the same block as its wrapper, which saves a second allocation. Short text
// takes the ordinary route and is kept in the payload.
OrbJSONObjectPtr OrbJSONObject::MakeText(std::string_view text) {
    if (text.size() <= kInlineText) return Make(text);
    // Comes before the block size is worked out, so text that is too long throws before anything
    // is allocated.
    OrbJSONCountedText::CheckSize(text.size(), kTextTooLong);
    const std::size_t bytes = kPayload + OrbJSONCountedText::Bytes(text.size());
    void* block = OrbJSONNodePool::Allocate(bytes, alignof(OrbJSONObject));
    auto* value = new (block) OrbJSONObject();
    value->_kind = Kind::String;
    value->_text = kTrailingText;
    // Written after the object is constructed, so that nothing the constructor initialises can
    // land on the text.
    OrbJSONCountedText::Write(reinterpret_cast<char*>(value) + kPayload, text);
    return OrbJSONObjectPtr::Adopt(value);
}

// The view points into this object or into the block it owns, so it must not outlive the value.
std::string_view OrbJSONObject::text() const noexcept {
    if (_text <= kInlineText) return {reinterpret_cast<const char*>(_bytes), _text};
    return OrbJSONCountedText::View(_text == kTrailingText ? reinterpret_cast<const char*>(this) + kPayload
                                                           : Load<char*>());
}

// The number of bytes the block was allocated with. The pool tells its own blocks from general
// heap ones by this size, so for trailing text it has to be worked out again from the length; a
// block above 1024 bytes would otherwise be released the wrong way.
std::size_t OrbJSONObject::BlockBytes() const noexcept {
    if (_kind == Kind::String && _text == kTrailingText)
        return kPayload + OrbJSONCountedText::Bytes(text().size());
    return sizeof(OrbJSONObject);
}

// Relaxed order is enough, because the caller already holds a reference and the count publishes no
// other data.
void OrbJSONRetain(const OrbJSONObject* value) noexcept {
    value->_refs.fetch_add(1, std::memory_order_relaxed);
}

namespace {

// The only holder needs no atomic step: nobody else can take a new reference meanwhile.
template <typename T>
bool DropReference(const std::atomic<T>& refs) noexcept {
    // True tells the caller to destroy the object. The acquire load pairs with the decrements of
    // other threads, so their last writes are visible before the destruction. On the shortcut the
    // counter stays at 1, which no longer matters.
    auto& counter = const_cast<std::atomic<T>&>(refs);
    return counter.load(std::memory_order_acquire) == 1 ||
           counter.fetch_sub(1, std::memory_order_acq_rel) == 1;
}

// The table or list a container wrapper holds: one step further away than the wrapper itself.
void PrefetchHeld(const OrbJSONObject* value) noexcept {
    // Has to read the wrapper to find the container, so it pays off only once the wrapper itself
    // has been fetched. Null elements are skipped; the prefetches are hints and change no state.
    if (value == nullptr) return;
    if (const OrbJSONDictionary* dict = value->dict()) __builtin_prefetch(dict);
    if (const OrbJSONList* list = value->list()) __builtin_prefetch(list);
}

}  // namespace

// Releasing a tree visits every value once; the three kinds are released here together so that the walk
// runs as one loop per container, without a call per step of each handle's destruction.
void OrbJSONRelease(const OrbJSONObject* value) noexcept {
    if (!DropReference(value->_refs)) return;
    auto* node = const_cast<OrbJSONObject*>(value);
    // The size of each block except one with trailing text, which is corrected below.
    std::size_t bytes = sizeof(OrbJSONObject);
    switch (node->_kind) {
        case OrbJSONObject::Kind::String:
            // Trailing text needs no cleanup, only its size, and that must be read while the block
            // still exists. Text in its own block goes through the destructor, which releases it;
            // inline text needs neither.
            if (node->_text == OrbJSONObject::kTrailingText)
                bytes = node->BlockBytes();
            else if (node->_text == OrbJSONObject::kOwnText)
                node->~OrbJSONObject();
            break;
        case OrbJSONObject::Kind::Dict:
            // Drops the held reference directly in place of running the destructor, which would
            // drop it a second time.
            OrbJSONRelease(node->Load<OrbJSONDictionary*>());
            break;
        case OrbJSONObject::Kind::List:
            OrbJSONRelease(node->Load<OrbJSONList*>());
            break;
        case OrbJSONObject::Kind::Wrapper:
            OrbJSONRelease(node->Load<OrbJSONObject*>());
            break;
        default:
            break;
    }
    OrbJSONNodePool::Release(node, bytes, alignof(OrbJSONObject));
}

void OrbJSONRelease(const OrbJSONDictionary* value) noexcept {
    if (!DropReference(value->_refs)) return;
    auto* table = const_cast<OrbJSONDictionary*>(value);
    // Taken before the members go, because the table may not be read any more after its destructor
    // has run.
    const std::size_t bytes = OrbJSONDictionary::BlockBytes(table->_inlineCapacity);
    // A table with external storage is left to its destructor; the prefetching walk below handles
    // only members that lie behind the head.
    if (table->_external != 0) {
        table->~OrbJSONDictionary();
    } else {
        OrbJSONEntry* members = table->Inline();
        // A large tree is no longer in the cache when it goes: ask for all members at once, not one by one.
        for (std::uint32_t i = 0; i < table->_size; ++i) __builtin_prefetch(members[i].value.get());
        for (std::uint32_t i = 0; i < table->_size; ++i) {
            // Looks two members ahead, where the wrapper asked for above has had time to arrive
            // and can be read for its container. The bound keeps the last two steps inside the
            // table.
            if (i + 2 < table->_size) PrefetchHeld(members[i + 2].value.get());
            members[i].key.~OrbJSONKey();
            // Detach empties the handle without touching the count, so the reference is dropped
            // once, by the call that follows.
            if (OrbJSONObject* member = members[i].value.Detach()) OrbJSONRelease(member);
        }
    }
    OrbJSONNodePool::Release(table, bytes, alignof(OrbJSONDictionary));
}

namespace {

// The reader puts a container's parts before its wrapper, so the elements of a read array (records,
// mostly) lie one after another, each ending at its wrapper: the memory between two neighbouring wrappers
// is the later element's, and is asked for a few elements ahead. Other elements are asked for by address,
// and a container element's table or list (a further step away) once its wrapper has arrived.
void PrefetchBetween(const void* previous, const void* wrapper) noexcept {
    // Wrappers further apart than this, or in descending order, are not taken for neighbours. The
    // limit also keeps one call to at most 64 prefetches.
    constexpr std::uintptr_t kMaxSpan = 4096;
    const auto from = reinterpret_cast<std::uintptr_t>(previous);
    const auto to = reinterpret_cast<std::uintptr_t>(wrapper);
    if (previous == nullptr || wrapper == nullptr || to <= from || to - from > kMaxSpan) return;
    // Starts right after the earlier wrapper and goes in steps of 64 bytes, up to the later
    // wrapper's address.
    for (std::uintptr_t line = from + sizeof(OrbJSONObject); line <= to; line += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}

void ReleaseElements(OrbJSONObjectPtr* elements, std::uint32_t size) noexcept {
    // The distances form a pipeline. With 20 elements, the first loop asks for wrappers 0 to 7;
    // step 0 then asks for wrapper 8, for the container held by element 4 and for the memory
    // between wrappers 3 and 4, and releases element 0. Elements read ahead are still alive, since
    // the list gives up their references in order.
    constexpr std::uint32_t kAhead = 8;
    for (std::uint32_t i = 0; i < size && i < kAhead; ++i) __builtin_prefetch(elements[i].get());
    for (std::uint32_t i = 0; i < size; ++i) {
        if (i + kAhead < size) __builtin_prefetch(elements[i + kAhead].get());
        if (i + kAhead / 2 < size) {
            PrefetchHeld(elements[i + kAhead / 2].get());
            PrefetchBetween(elements[i + kAhead / 2 - 1].get(), elements[i + kAhead / 2].get());
        }
        if (OrbJSONObject* element = elements[i].Detach()) OrbJSONRelease(element);
    }
}

}  // namespace

void OrbJSONRelease(const OrbJSONList* value) noexcept {
    if (!DropReference(value->_refs)) return;
    auto* list = const_cast<OrbJSONList*>(value);
    // Uses the inline capacity, not the current one: a separate array is an allocation of its own
    // and is released by the destructor. It is read first because the destructor may end the
    // list's life.
    const std::size_t bytes = OrbJSONList::BlockBytes(list->_inlineCapacity);
    if (list->IsExternal()) {
        list->~OrbJSONList();
    } else {
        ReleaseElements(list->Inline(), list->_size);
    }
    OrbJSONNodePool::Release(list, bytes, alignof(OrbJSONList));
}

// A snapshot: other threads may change the count before the caller looks at it.
long OrbJSONUseCount(const OrbJSONObject* value) noexcept {
    return static_cast<long>(value->_refs.load(std::memory_order_relaxed));
}

OrbJSONObjectPtr OrbJSONObject::CreateDict() {
    return Make(Dict::Make());
}

OrbJSONObjectPtr OrbJSONObject::CreateList() {
    return Make(List::Make());
}

// Containers and inner wrappers come back as handles to the same object, so changes made through
// them show up here. Text is copied.
OrbJSONObject::Value OrbJSONObject::o() const {
    switch (_kind) {
        case Kind::Nothing:
            return std::monostate{};
        case Kind::Dict:
            return DictPtr::Share(Load<Dict*>());
        case Kind::List:
            return ListPtr::Share(Load<List*>());
        case Kind::String:
            return std::string(text());
        case Kind::Bool:
            return boolValue();
        case Kind::Int:
            return intValue();
        case Kind::UInt:
            return uintValue();
        case Kind::Double:
            return doubleValue();
        case Kind::Float:
            return floatValue();
        case Kind::Wrapper:
            return OrbJSONObjectPtr::Share(Load<OrbJSONObject*>());
    }
    return std::monostate{};
}

// Here -1 means "not a container", which keeps it apart from an empty one with 0. Text has no
// count either.
int OrbJSONObject::count() const {
    if (const Dict* d = dict()) return static_cast<int>(d->size());
    if (const List* l = list()) return static_cast<int>(l->size());
    return -1;
}

// A directly held container gives its type name, while a wrapper around the same container gives
// JSON, since that branch goes through ToString.
std::string OrbJSONObject::s() const {
    switch (kind()) {
        case Kind::Nothing:
            throw OrbJSONUsageError("OrbJSONObject: a wrapper that holds nothing has no text form");
        case Kind::Dict:
            return kDictTypeName;
        case Kind::List:
            return kListTypeName;
        case Kind::String:
            return std::string(text());
        case Kind::Bool:
            return boolValue() ? "True" : "False";
        case Kind::Int:
            return std::to_string(intValue());
        case Kind::UInt:
            return std::to_string(uintValue());
        case Kind::Double:
            return NumberFormat::General(doubleValue(), NumberFormat::kDoubleDigits);
        case Kind::Float:
            return NumberFormat::General(floatValue(), NumberFormat::kFloatDigits);
        case Kind::Wrapper:
            return wrapped().ToString();
    }
    return {};
}

// Numbers are true unless they equal zero, so NaN is true. Text must be "true" or "false" in any
// letter case after trimming; "1" is a format error and not true.
bool OrbJSONObject::b() const {
    switch (kind()) {
        case Kind::Nothing:
            return false;
        case Kind::Bool:
            return boolValue();
        case Kind::Int:
            return intValue() != 0;
        case Kind::UInt:
            return uintValue() != 0;
        case Kind::Double:
            return doubleValue() != 0;
        case Kind::Float:
            return floatValue() != 0;
        case Kind::String: {
            const std::string_view word = NumberFormat::TrimPlatformWhiteSpace(text());
            if (EqualsIgnoreCase(word, "true")) return true;
            if (EqualsIgnoreCase(word, "false")) return false;
            ThrowFormat("Boolean");
        }
        default:
            ThrowCast("Boolean");
    }
}

std::int64_t OrbJSONObject::l() const {
    return ToInteger(*this, std::numeric_limits<std::int64_t>::min(),
                     std::numeric_limits<std::int64_t>::max(), "Int64");
}

std::int32_t OrbJSONObject::i() const {
    return static_cast<std::int32_t>(ToInteger(*this, std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max(), "Int32"));
}

// The result type is 32 bits wide but the range is that of Int16, so 40000 throws.
std::int32_t OrbJSONObject::si() const {
    return static_cast<std::int32_t>(ToInteger(*this, std::numeric_limits<std::int16_t>::min(),
                                               std::numeric_limits<std::int16_t>::max(), "Int16"));
}

double OrbJSONObject::d() const {
    return ToReal(*this, "Double");
}

float OrbJSONObject::f() const {
    // The finite test below applies the overflow check only to finite results, so text that parsed
    // to an infinity is passed on as one.
    const double value = ToReal(*this, "Single");
    // Text beyond the float range overflows; a double member narrows like a cast.
    if (kind() == Kind::String && std::isfinite(value) &&
        std::fabs(value) > std::numeric_limits<float>::max()) {
        ThrowOverflow("Single");
    }
    return static_cast<float>(value);
}

// Const, yet it returns a mutable container, because the wrapper holds only its address.
// `operation` is there for the message alone.
OrbJSONObject::Dict& OrbJSONObject::RequireDict(const char* operation) const {
    if (Dict* d = dict()) return *d;
    throw OrbJSONUsageError(std::string("OrbJSONObject: ") + operation +
                            " needs a wrapper that holds a dictionary");
}

OrbJSONObject::List& OrbJSONObject::RequireList(const char* operation) const {
    if (List* l = list()) return *l;
    throw OrbJSONUsageError(std::string("OrbJSONObject: ") + operation +
                            " needs a wrapper that holds a list");
}

OrbJSONObjectPtr OrbJSONObject::Get(std::string_view key) const {
    const OrbJSONObjectPtr* member = RequireDict("Get(key)").Find(key);
    // A missing key and a member that is JSON null both give a null handle, so the caller cannot
    // tell them apart here.
    return member != nullptr ? *member : nullptr;
}

OrbJSONObjectPtr OrbJSONObject::Get(int index) const {
    const List& elements = RequireList("Get(index)");
    if (index < 0 || static_cast<std::size_t>(index) >= elements.size()) return nullptr;
    return elements[static_cast<std::size_t>(index)];
}

// The default stands in for a missing key, a null member or a wrapper that holds nothing. A member
// that is present is converted by s, even when it is a number or a container.
std::string OrbJSONObject::GetString(std::string_view key, std::string_view defaultValue) const {
    const OrbJSONObjectPtr member = Get(key);
    if (!member || member->isNull()) return std::string(defaultValue);
    return member->s();
}

// The default does not cover a failed conversion: text that is no number, or 3000000000, still
// throws from i. The getters below follow the same pattern with their own conversions.
int OrbJSONObject::GetInt(std::string_view key, int defaultValue) const {
    const OrbJSONObjectPtr member = Get(key);
    return !member || member->isNull() ? defaultValue : member->i();
}

std::int64_t OrbJSONObject::GetLong(std::string_view key, std::int64_t defaultValue) const {
    const OrbJSONObjectPtr member = Get(key);
    return !member || member->isNull() ? defaultValue : member->l();
}

float OrbJSONObject::GetFloat(std::string_view key, float defaultValue) const {
    const OrbJSONObjectPtr member = Get(key);
    return !member || member->isNull() ? defaultValue : member->f();
}

double OrbJSONObject::GetDouble(std::string_view key, double defaultValue) const {
    const OrbJSONObjectPtr member = Get(key);
    return !member || member->isNull() ? defaultValue : member->d();
}

bool OrbJSONObject::GetBool(std::string_view key, bool defaultValue) const {
    const OrbJSONObjectPtr member = Get(key);
    return !member || member->isNull() ? defaultValue : member->b();
}

void OrbJSONObject::Set(std::string_view key, const OrbJSONObjectPtr& value) {
    RequireDict("Set(key)").Set(key, WrapForStore(value));
}

void OrbJSONObject::Remove(std::string_view key) {
    RequireDict("Remove(key)").Remove(key);
}

void OrbJSONObject::Set(int index, const OrbJSONObjectPtr& item) {
    List& elements = RequireList("Set(index)");
    if (index < 0) return;
    const auto position = static_cast<std::size_t>(index);
    // Writing past the end extends the list with nulls: index 5 on a list of 2 makes it 6 long,
    // with slots 2 to 4 null. A negative index is ignored.
    if (elements.size() <= position) elements.resize(position + 1);
    elements[position] = WrapForStore(item);
}

void OrbJSONObject::RemoveAt(int index) {
    List& elements = RequireList("RemoveAt(index)");
    if (index < 0 || static_cast<std::size_t>(index) >= elements.size()) return;
    // The later elements move down by one, so their indexes change.
    elements.erase(elements.begin() + index);
}

// Only a directly held container is copied deeply, by the rules of writing and reading JSON. Other
// kinds are copied as they are: a Double 3.0 stays a Double here, but becomes an Int as a list
// element, and an inner wrapper stays shared.
OrbJSONObjectPtr OrbJSONObject::Clone() const {
    if (isDict() || isList()) return CloneHeld(*this, 0);
    return Make(*this);
}

std::string OrbJSONObject::ToString() const {
    if (isDict() || isList()) return OrbJSON::Serialize(*this);
    return s();
}

namespace {

// Equal kinds assumed: scalars by value (NaN equal to NaN), everything else by identity.
bool SameHeld(const OrbJSONObject& a, const OrbJSONObject& b) {
    switch (a.kind()) {
        case Kind::Nothing:
            return true;
        case Kind::Dict:
            return a.dict() == b.dict();
        case Kind::List:
            return a.list() == b.list();
        case Kind::String:
            return a.text() == b.text();
        case Kind::Bool:
            return a.boolValue() == b.boolValue();
        case Kind::Int:
            return a.intValue() == b.intValue();
        case Kind::UInt:
            return a.uintValue() == b.uintValue();
        case Kind::Double:
            return SameReal(a.doubleValue(), b.doubleValue());
        case Kind::Float:
            return SameReal(a.floatValue(), b.floatValue());
        case Kind::Wrapper:
            // Reached from IsSame only, as Equals deals with wrappers before it gets here.
            return &a.wrapped() == &b.wrapped();
    }
    return false;
}

}  // namespace

bool OrbJSONObject::Equals(const OrbJSONObjectPtr& other) const {
    // A null handle and a wrapper that holds nothing count as equal, in keeping with the test on
    // the next line.
    if (!other) return isNull();
    if (isNull() || other->isNull()) return isNull() && other->isNull();
    // No conversion between number kinds: Int 1 and UInt 1 are different.
    if (kind() != other->kind()) return false;
    // Nested wrappers are compared by what they hold, one level at a time, until another kind is
    // reached.
    if (kind() == Kind::Wrapper)
        return wrapped().Equals(OrbJSONObjectPtr::Share(other->Load<OrbJSONObject*>()));
    return SameHeld(*this, *other);
}

// Has to agree with Equals: whatever is equal there must hash alike. Containers hash by address,
// as they are compared by identity, so changing their contents leaves the hash as it was.
std::size_t OrbJSONObject::GetHashCode() const {
    switch (kind()) {
        case Kind::Nothing:
            return 0;
        case Kind::Dict:
            return std::hash<const void*>{}(dict());
        case Kind::List:
            return std::hash<const void*>{}(list());
        case Kind::String:
            return std::hash<std::string_view>{}(text());
        case Kind::Bool:
            return std::hash<bool>{}(boolValue());
        case Kind::Int:
            return std::hash<std::int64_t>{}(intValue());
        case Kind::UInt:
            return std::hash<std::uint64_t>{}(uintValue());
        case Kind::Double:
            // NaN has many bit patterns that Equals treats as one, so they all get one fixed hash.
            return std::isnan(doubleValue()) ? 0x7FF8 : std::hash<double>{}(doubleValue());
        case Kind::Float:
            return std::isnan(floatValue()) ? 0x7FC0 : std::hash<float>{}(floatValue());
        case Kind::Wrapper:
            // Follows the inner value, because Equals looks through wrappers too.
            return wrapped().GetHashCode();
    }
    return 0;
}

// Stricter than Equals for nested wrappers, which must hold the very same inner object. A null
// handle matches a wrapper that holds nothing.
bool OrbJSONObject::IsSame(const OrbJSONObjectPtr& a, const OrbJSONObjectPtr& b) {
    if (a == b) return true;
    // Both handles being null was settled by the comparison above, so `b` can be dereferenced
    // here.
    if (!a) return b->isNull();
    if (!b) return a->isNull();
    return a->kind() == b->kind() && SameHeld(*a, *b);
}

}  // namespace OrbKit::Utils
