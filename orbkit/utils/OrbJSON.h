#pragma once
// OrbJSON: reads JSON text into OrbJSONObject trees and writes value trees back as compact JSON.
//
// The reader is forgiving in the framework's long-standing ways, which stored files and authored tables
// rely on: line comments starting with '#' or '/', optional (repeated, trailing) commas, a missing member
// value reading as null, unknown escapes dropped, raw control characters inside strings, an unterminated
// string ending at the end of the text, numbers starting with '.', text after the top-level value ignored.
// A number with a '.' is a double, one without must be a plain 64-bit integer. A container that does not
// close properly reads as null (a nested one becomes a null member or element).
// The writer produces strict, compact JSON: doubles with 15 significant digits, floats with 7, exponent
// form as "1E-07"; every non-ASCII character as a \u escape of its UTF-16 code units.
//
//   OrbJSONObjectPtr table = OrbJSON::Deserialize(R"({"a": 1, "b": [true, null, "x"]})");
//   std::int64_t a = table->GetLong("a", 0);          // 1
//   std::string text = OrbJSON::Serialize(table);      // {"a":1,"b":[true,null,"x"]}
//
// Serialize keeps one output buffer per thread between calls (up to 8 MB), so writing large trees does not
// pay for growing a string from nothing each time.
//
// Errors: Deserialize throws OrbJSONParseError for text that is empty, ends directly where a further token
// is needed, has a malformed \u escape or number, or nests deeper than kMaxDepth; TryDeserialize reports
// the same as an empty optional. Serialize throws OrbJSONUsageError for a wrapper that holds nothing (it has
// no JSON form) and for trees nested deeper than kMaxDepth (a container that holds itself, for instance).
#include <optional>
#include <string>
#include <string_view>

#include "orbkit/utils/OrbJSONObject.h"

namespace OrbKit::Utils {

class OrbJSONParseError : public OrbJSONError {
public:
    using OrbJSONError::OrbJSONError;
};

class OrbJSON {
public:
    // Objects and arrays nested deeper than this are refused rather than risking the stack.
    static constexpr int kMaxDepth = 512;

    // One value read from the text; null for JSON null, for text of white space only and for a top-level
    // container that fails. A null pointer text gives null.
    static OrbJSONObjectPtr Deserialize(std::string_view json);
    static OrbJSONObjectPtr Deserialize(const char* json);
    // As Deserialize, without exceptions: an empty optional (and the reason in *error) where Deserialize
    // would throw.
    static std::optional<OrbJSONObjectPtr> TryDeserialize(std::string_view json,
                                                          std::string* error = nullptr);

    // Compact JSON of a value: a wrapper that holds a value is written as that value; a null pointer is null.
    static std::string Serialize(const OrbJSONObjectPtr& value);
    static std::string Serialize(const OrbJSONObject& value);
    // Any value a wrapper could hold (nothing is null; a wrapper alternative is written as above).
    static std::string Serialize(const OrbJSONObject::Value& value);

    // Appends the JSON string form of UTF-8 text (quotes and escapes included).
    static void AppendQuoted(std::string& out, std::string_view text);

private:
    class Parser;
    class Serializer;
};

}  // namespace OrbKit::Utils
