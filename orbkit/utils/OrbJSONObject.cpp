/*
 * Implements a JSON value held in a variant, with each operation choosing its branch by the
 * variant's index read as a Kind. The numeric getters all pass through ToInteger or ToReal, which
 * convert and check ranges, and the keyed getters add a default on top of them. Edits first obtain
 * the container through RequireDict or RequireList and then store what WrapForStore returns. Clone
 * walks containers through CloneHeld and CloneElement, which call each other. Containers are held
 * by shared pointer, so an edit through one wrapper shows in every wrapper that holds the same
 * container.
 */
#include "orbkit/utils/OrbJSONObject.h"

#include <cmath>
#include <functional>
#include <limits>

#include "orbkit/utils/NumberFormat.h"
#include "orbkit/utils/OrbJSON.h"

namespace OrbKit::Utils {

namespace {

using Kind = OrbJSONObject::Kind;

// The platform's type names; `s` of a container gives them, as the original did.
constexpr const char* kDictTypeName =
    "System.Collections.Generic.Dictionary`2[System.String,OrbKit.Utils.OrbJSONObject]";
constexpr const char* kListTypeName = "System.Collections.Generic.List`1[OrbKit.Utils.OrbJSONObject]";

// For kinds that have no conversion at all, such as a container or a nested wrapper. ThrowOverflow
// and ThrowFormat are for a convertible kind whose value or text does not fit.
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
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(value);
    // 2^63 is the first double beyond the 64-bit range; the narrower ranges are exact in a double.
    const double upper = max == std::numeric_limits<std::int64_t>::max() ? 9223372036854775808.0
                                                                         : static_cast<double>(max) + 1;
    // Written as a negated test so that NaN, which fails both comparisons, overflows too instead
    // of reaching the cast. The check sees the rounded value: for a 16-bit target 32767.4 becomes
    // 32767 and passes, while 32767.5 becomes 32768 and throws.
    if (!(rounded >= static_cast<double>(min) && rounded < upper)) ThrowOverflow(target);
    return static_cast<std::int64_t>(rounded);
}

// Shared by l(), i() and si(), which differ only in the bounds and in the type name used for error
// messages. The result is always within min and max, so callers can narrow it without loss.
std::int64_t ToInteger(const OrbJSONObject::Value& value, std::int64_t min, std::int64_t max,
                       const char* target) {
    // The cast relies on Kind and the variant listing their alternatives in the same order. If one
    // were reordered alone, std::get would throw std::bad_variant_access.
    switch (static_cast<Kind>(value.index())) {
        case Kind::Nothing:
            return 0;
        case Kind::Bool:
            return std::get<bool>(value) ? 1 : 0;
        case Kind::Int: {
            const std::int64_t v = std::get<std::int64_t>(value);
            if (v < min || v > max) ThrowOverflow(target);
            return v;
        }
        case Kind::UInt: {
            const std::uint64_t v = std::get<std::uint64_t>(value);
            // Only the upper bound needs a test: the value cannot be negative, and min is negative
            // for every caller. Comparing as unsigned keeps values above 2^63 - 1 from turning
            // negative first.
            if (v > static_cast<std::uint64_t>(max)) ThrowOverflow(target);
            return static_cast<std::int64_t>(v);
        }
        case Kind::Double:
            return RoundToRange(std::get<double>(value), min, max, target);
        case Kind::Float:
            return RoundToRange(std::get<float>(value), min, max, target);
        case Kind::String: {
            const auto parsed = NumberFormat::ParseInteger(std::get<std::string>(value));
            if (parsed.status == NumberFormat::Status::Format) ThrowFormat(target);
            // Text can parse as a 64-bit integer and still miss the narrower target: "40000" is
            // fine for i() but overflows in si().
            if (parsed.status == NumberFormat::Status::Overflow || parsed.value < min || parsed.value > max) {
                ThrowOverflow(target);
            }
            return parsed.value;
        }
        // Dictionaries, lists and nested wrappers end here; a wrapper inside a wrapper is not
        // opened to find a number.
        default:
            ThrowCast(target);
    }
}

// The common path of d() and f(). It mirrors ToInteger but has no range to check, except that text
// may overflow while being parsed.
double ToReal(const OrbJSONObject::Value& value, const char* target) {
    switch (static_cast<Kind>(value.index())) {
        case Kind::Nothing:
            return 0;
        case Kind::Bool:
            return std::get<bool>(value) ? 1 : 0;
        case Kind::Int:
            // Integers beyond 2^53 may lose their last digits: 9007199254740993 becomes
            // 9007199254740992.
            return static_cast<double>(std::get<std::int64_t>(value));
        case Kind::UInt:
            return static_cast<double>(std::get<std::uint64_t>(value));
        case Kind::Double:
            return std::get<double>(value);
        case Kind::Float:
            // Widening is exact, so a float's own rounding becomes visible: 0.1f reads as about
            // 0.100000001 through d().
            return std::get<float>(value);
        case Kind::String: {
            const auto parsed = NumberFormat::ParseFloat(std::get<std::string>(value));
            if (parsed.status == NumberFormat::Status::Format) ThrowFormat(target);
            if (parsed.status == NumberFormat::Status::Overflow) ThrowOverflow(target);
            return parsed.value;
        }
        default:
            ThrowCast(target);
    }
}

// Folds ASCII letters only and ignores the locale; all other bytes must match exactly.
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

// Treats NaN as equal to NaN, which plain == does not, so a wrapper that holds NaN equals itself.
// Positive and negative zero are equal as well.
bool SameReal(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// The extra wrapper keeps "holds nothing" distinct from JSON null inside a container: the stored
// member has Kind::Wrapper and its isNull() is false.
OrbJSONObjectPtr WrapForStore(const OrbJSONObjectPtr& value) {
    if (!value) return nullptr;
    if (!value->isNull()) return value;
    return std::make_shared<OrbJSONObject>(value);
}

// What writing a number and reading the text back gives: a plain integer text reads as a 64-bit integer,
// anything with a '.' as a double. The exponent form ("1E-07") would not read back at all, so it stays a
// double; the infinities and NaN are written as null.
OrbJSONObjectPtr CloneReal(double value, int digits) {
    if (!std::isfinite(value)) return nullptr;
    const std::string text = NumberFormat::General(value, digits);
    // The copy can therefore change kind: a double written as "3" comes back as the Int 3, while
    // "2.5" stays a Double. A Float never stays a Float.
    if (text.find('.') == std::string::npos && text.find('E') == std::string::npos) {
        return std::make_shared<OrbJSONObject>(NumberFormat::ParseInteger(text).value);
    }
    return std::make_shared<OrbJSONObject>(NumberFormat::ParseFloat(text).value);
}

// Declared ahead because CloneHeld needs it for members, and it calls CloneHeld in turn.
OrbJSONObjectPtr CloneElement(const OrbJSONObjectPtr& element, int depth);

// Builds a new wrapper for a held value, in the kind it would have after being written and read
// back. Clone starts with depth 0 and each container level adds one, so kMaxDepth nested
// containers are copied and one more throws. The limit also ends the recursion for a container
// that contains itself.
OrbJSONObjectPtr CloneHeld(const OrbJSONObject::Value& value, int depth) {
    switch (static_cast<Kind>(value.index())) {
        case Kind::Nothing:
            return nullptr;
        case Kind::Dict: {
            if (depth >= OrbJSON::kMaxDepth)
                throw OrbJSONUsageError("OrbJSONObject: value nested too deeply");
            const auto& source = *std::get<OrbJSONObject::DictPtr>(value);
            auto copy = std::make_shared<OrbJSONObject::Dict>();
            copy->reserve(source.size());
            // Source keys are unique, so each Set appends and the copy keeps the member order.
            for (const auto& [key, member] : source) copy->Set(key, CloneElement(member, depth + 1));
            return std::make_shared<OrbJSONObject>(std::move(copy));
        }
        case Kind::List: {
            if (depth >= OrbJSON::kMaxDepth)
                throw OrbJSONUsageError("OrbJSONObject: value nested too deeply");
            const auto& source = *std::get<OrbJSONObject::ListPtr>(value);
            auto copy = std::make_shared<OrbJSONObject::List>();
            copy->reserve(source.size());
            for (const OrbJSONObjectPtr& element : source) copy->push_back(CloneElement(element, depth + 1));
            return std::make_shared<OrbJSONObject>(std::move(copy));
        }
        case Kind::String:
            return std::make_shared<OrbJSONObject>(std::get<std::string>(value));
        case Kind::Bool:
            return std::make_shared<OrbJSONObject>(std::get<bool>(value));
        case Kind::Int:
            return std::make_shared<OrbJSONObject>(std::get<std::int64_t>(value));
        case Kind::UInt: {
            const std::uint64_t v = std::get<std::uint64_t>(value);
            // The reader yields signed 64-bit integers, so an unsigned 5 is copied as an Int;
            // 9223372036854775808 is the first value that stays a UInt.
            if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                return std::make_shared<OrbJSONObject>(static_cast<std::int64_t>(v));
            }
            return std::make_shared<OrbJSONObject>(v);  // beyond the reader's range: kept rather than lost
        }
        case Kind::Double:
            return CloneReal(std::get<double>(value), NumberFormat::kDoubleDigits);
        case Kind::Float:
            return CloneReal(std::get<float>(value), NumberFormat::kFloatDigits);
        case Kind::Wrapper:
            // A nested wrapper turns into a String in the copy: its JSON text if it holds a
            // container, otherwise its s(). If the inner wrapper holds nothing, ToString throws.
            return std::make_shared<OrbJSONObject>(std::get<OrbJSONObjectPtr>(value)->ToString());
    }
    return nullptr;
}

// A null pointer is JSON null and stays null, whereas a wrapper holding nothing is an error. Set
// would have put such a wrapper inside another one, but code that fills a container through dict()
// or list() can still place it here directly.
OrbJSONObjectPtr CloneElement(const OrbJSONObjectPtr& element, int depth) {
    if (!element) return nullptr;
    if (element->isNull()) throw OrbJSONUsageError("JSON: a wrapper that holds nothing has no JSON form");
    return CloneHeld(element->o(), depth);
}

}  // namespace

// The null checks read _o because the parameter has already been moved from.
OrbJSONObject::OrbJSONObject(Value value) : _o(std::move(value)) {
    // A null container or wrapper pointer means "nothing"; keeping it out of the variant spares every reader
    // a second check.
    if ((isDict() && !std::get<DictPtr>(_o)) || (isList() && !std::get<ListPtr>(_o)) ||
        (kind() == Kind::Wrapper && !std::get<OrbJSONObjectPtr>(_o))) {
        _o = std::monostate{};
    }
}

// With a null pointer _o keeps its default, the empty alternative. Other methods rely on this and
// dereference a held container without testing it.
OrbJSONObject::OrbJSONObject(DictPtr value) {
    if (value) _o = std::move(value);
}

OrbJSONObject::OrbJSONObject(ListPtr value) {
    if (value) _o = std::move(value);
}

OrbJSONObject::OrbJSONObject(OrbJSONObjectPtr value) {
    if (value) _o = std::move(value);
}

OrbJSONObjectPtr OrbJSONObject::CreateDict() {
    return std::make_shared<OrbJSONObject>(std::make_shared<Dict>());
}

OrbJSONObjectPtr OrbJSONObject::CreateList() {
    return std::make_shared<OrbJSONObject>(std::make_shared<List>());
}

// The pointer is mutable even from a const wrapper, since const covers the wrapper and not the
// shared container. It owns nothing and stays valid only while some DictPtr keeps the dictionary
// alive.
OrbJSONObject::Dict* OrbJSONObject::dict() const {
    return isDict() ? std::get<DictPtr>(_o).get() : nullptr;
}

OrbJSONObject::List* OrbJSONObject::list() const {
    return isList() ? std::get<ListPtr>(_o).get() : nullptr;
}

int OrbJSONObject::count() const {
    if (const Dict* d = dict()) return static_cast<int>(d->size());
    if (const List* l = list()) return static_cast<int>(l->size());
    // Add(item) passes this -1 on to Set(index), where the list check throws before the index is
    // looked at.
    return -1;
}

// Unlike the numeric getters, which give 0 for a wrapper holding nothing, this one throws, so
// callers test isNull() first.
std::string OrbJSONObject::s() const {
    switch (kind()) {
        case Kind::Nothing:
            throw OrbJSONUsageError("OrbJSONObject: a wrapper that holds nothing has no text form");
        case Kind::Dict:
            return kDictTypeName;
        case Kind::List:
            return kListTypeName;
        case Kind::String:
            return std::get<std::string>(_o);
        case Kind::Bool:
            return std::get<bool>(_o) ? "True" : "False";
        case Kind::Int:
            return std::to_string(std::get<std::int64_t>(_o));
        case Kind::UInt:
            return std::to_string(std::get<std::uint64_t>(_o));
        case Kind::Double:
            return NumberFormat::General(std::get<double>(_o), NumberFormat::kDoubleDigits);
        case Kind::Float:
            return NumberFormat::General(std::get<float>(_o), NumberFormat::kFloatDigits);
        case Kind::Wrapper:
            // Uses ToString rather than s(), so a dictionary inside a nested wrapper gives its
            // JSON here, while one held directly gives the type name.
            return std::get<OrbJSONObjectPtr>(_o)->ToString();
    }
    return {};
}

bool OrbJSONObject::b() const {
    switch (kind()) {
        case Kind::Nothing:
            return false;
        case Kind::Bool:
            return std::get<bool>(_o);
        case Kind::Int:
            return std::get<std::int64_t>(_o) != 0;
        case Kind::UInt:
            return std::get<std::uint64_t>(_o) != 0;
        case Kind::Double:
            // NaN differs from 0 and so counts as true; negative zero counts as false.
            return std::get<double>(_o) != 0;
        case Kind::Float:
            return std::get<float>(_o) != 0;
        case Kind::String: {
            // Only the two words are accepted once the text is trimmed: "TRUE" gives true, while
            // "1" and an empty string throw, even though the Int 1 converts.
            const std::string_view text = NumberFormat::TrimPlatformWhiteSpace(std::get<std::string>(_o));
            if (EqualsIgnoreCase(text, "true")) return true;
            if (EqualsIgnoreCase(text, "false")) return false;
            ThrowFormat("Boolean");
        }
        default:
            ThrowCast("Boolean");
    }
}

std::int64_t OrbJSONObject::l() const {
    return ToInteger(_o, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                     "Int64");
}

std::int32_t OrbJSONObject::i() const {
    return static_cast<std::int32_t>(ToInteger(_o, std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max(), "Int32"));
}

// The 16-bit range is enforced before the cast, so 40000 throws instead of wrapping to -25536.
std::int32_t OrbJSONObject::si() const {
    return static_cast<std::int32_t>(ToInteger(_o, std::numeric_limits<std::int16_t>::min(),
                                               std::numeric_limits<std::int16_t>::max(), "Int16"));
}

double OrbJSONObject::d() const {
    return ToReal(_o, "Double");
}

float OrbJSONObject::f() const {
    // ToReal checks text against the range of double only, so text for 1e39 gets through it and is
    // caught below. An infinity that comes from text is let through by the finite test.
    const double value = ToReal(_o, "Single");
    // Text beyond the float range overflows; a double member narrows like a cast.
    if (kind() == Kind::String && std::isfinite(value) &&
        std::fabs(value) > std::numeric_limits<float>::max()) {
        ThrowOverflow("Single");
    }
    return static_cast<float>(value);
}

// Gives edits and lookups their dictionary, or throws if another kind is held. The operation name
// serves only the message. Callers run this before anything else, so a wrong kind is reported
// whatever the key.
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

// An absent key and a JSON null both come back as null; Contains on dict() tells them apart. The
// result shares ownership, so it outlives a later removal of the member.
OrbJSONObjectPtr OrbJSONObject::Get(std::string_view key) const {
    const OrbJSONObjectPtr* member = RequireDict("Get(key)").Find(key);
    return member != nullptr ? *member : nullptr;
}

OrbJSONObjectPtr OrbJSONObject::Get(int index) const {
    const List& elements = RequireList("Get(index)");
    // A position outside the list is an ordinary null result; only a wrapper without a list
    // throws.
    if (index < 0 || static_cast<std::size_t>(index) >= elements.size()) return nullptr;
    return elements[static_cast<std::size_t>(index)];
}

std::string OrbJSONObject::GetString(std::string_view key, std::string_view defaultValue) const {
    const OrbJSONObjectPtr member = Get(key);
    // isNull() has to be tested before s(), which throws for a wrapper that holds nothing.
    if (!member || member->isNull()) return std::string(defaultValue);
    return member->s();
}

// The default covers missing values, not bad ones: a member holding "abc" or a list throws
// OrbJSONConversionError. The other typed getters below follow the same rule.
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
    // The key is copied, so the caller's view need not outlive the call. The value is shared, so
    // later edits to it through the caller's pointer show up in this dictionary.
    RequireDict("Set(key)").Set(std::string(key), WrapForStore(value));
}

void OrbJSONObject::Remove(std::string_view key) {
    // An absent key is silently accepted, as the returned flag is dropped.
    RequireDict("Remove(key)").Remove(key);
}

void OrbJSONObject::Set(int index, const OrbJSONObjectPtr& item) {
    // This check precedes the index test so that Add on a wrapper without a list throws; its index
    // of -1 would otherwise be ignored.
    List& elements = RequireList("Set(index)");
    if (index < 0) return;
    const auto position = static_cast<std::size_t>(index);
    // Storing at index 5 in a list of two grows it to six: positions 2 to 4 stay null and 5 takes
    // the item.
    if (elements.size() <= position) elements.resize(position + 1);
    elements[position] = WrapForStore(item);
}

void OrbJSONObject::RemoveAt(int index) {
    List& elements = RequireList("RemoveAt(index)");
    if (index < 0 || static_cast<std::size_t>(index) >= elements.size()) return;
    elements.erase(elements.begin() + index);
}

// Only containers go through the JSON-like copy. Other values copy the variant as it is, so a UInt
// or Float keeps its kind here though it may change inside a container, and a held wrapper is
// shared, not copied.
OrbJSONObjectPtr OrbJSONObject::Clone() const {
    if (isDict() || isList()) return CloneHeld(_o, 0);
    return std::make_shared<OrbJSONObject>(_o);
}

std::string OrbJSONObject::ToString() const {
    // Containers must be caught before s(), which would return their type name. For nested
    // wrappers s() calls ToString on the inner one, so the chain ends at the innermost value.
    if (isDict() || isList()) return OrbJSON::Serialize(*this);
    return s();
}

bool OrbJSONObject::Equals(const OrbJSONObjectPtr& other) const {
    if (!other) return isNull();
    if (isNull() || other->isNull()) return isNull() && other->isNull();
    // Kinds must match exactly: the Int 3 equals neither the UInt 3 nor the Double 3.0.
    if (_o.index() != other->_o.index()) return false;
    switch (kind()) {
        case Kind::Dict:
            // Compares pointers, so a dictionary is not equal to its own clone, whatever the
            // contents.
            return std::get<DictPtr>(_o) == std::get<DictPtr>(other->_o);
        case Kind::List:
            return std::get<ListPtr>(_o) == std::get<ListPtr>(other->_o);
        case Kind::Double:
            return SameReal(std::get<double>(_o), std::get<double>(other->_o));
        case Kind::Float:
            return SameReal(std::get<float>(_o), std::get<float>(other->_o));
        case Kind::Wrapper:
            // Looks through nested wrappers by value, where IsSame compares the held pointers.
            return std::get<OrbJSONObjectPtr>(_o)->Equals(std::get<OrbJSONObjectPtr>(other->_o));
        default:
            return _o == other->_o;
    }
}

// Follows Equals, so that equal wrappers hash alike: containers by address, nested wrappers by the
// hash of what they hold. Editing a container leaves its hash unchanged.
std::size_t OrbJSONObject::GetHashCode() const {
    switch (kind()) {
        case Kind::Nothing:
            return 0;
        case Kind::Dict:
            return std::hash<const void*>{}(std::get<DictPtr>(_o).get());
        case Kind::List:
            return std::hash<const void*>{}(std::get<ListPtr>(_o).get());
        case Kind::String:
            return std::hash<std::string>{}(std::get<std::string>(_o));
        case Kind::Bool:
            return std::hash<bool>{}(std::get<bool>(_o));
        case Kind::Int:
            return std::hash<std::int64_t>{}(std::get<std::int64_t>(_o));
        case Kind::UInt:
            return std::hash<std::uint64_t>{}(std::get<std::uint64_t>(_o));
        case Kind::Double:
            // NaN has many bit patterns that Equals treats as one value, so they all need one
            // fixed hash.
            return std::isnan(std::get<double>(_o)) ? 0x7FF8 : std::hash<double>{}(std::get<double>(_o));
        case Kind::Float:
            return std::isnan(std::get<float>(_o)) ? 0x7FC0 : std::hash<float>{}(std::get<float>(_o));
        case Kind::Wrapper:
            return std::get<OrbJSONObjectPtr>(_o)->GetHashCode();
    }
    return 0;
}

bool OrbJSONObject::IsSame(const OrbJSONObjectPtr& a, const OrbJSONObjectPtr& b) {
    // Also settles the case of two null pointers, so after this line at most one is null and the
    // next two lines can dereference the other.
    if (a == b) return true;
    if (!a) return b->isNull();
    if (!b) return a->isNull();
    if (a->_o.index() != b->_o.index()) return false;
    switch (a->kind()) {
        case Kind::Double:
            return SameReal(std::get<double>(a->_o), std::get<double>(b->_o));
        case Kind::Float:
            return SameReal(std::get<float>(a->_o), std::get<float>(b->_o));
        default:
            // Two wrappers around separate inner wrappers that both hold 3 are therefore not the
            // same, though Equals accepts them.
            return a->_o == b->_o;  // pointers for containers and wrappers, values for scalars
    }
}

}  // namespace OrbKit::Utils
