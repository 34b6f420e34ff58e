#include "orbkit/utils/OrbJSON.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "orbkit/utils/NumberFormat.h"

namespace OrbKit::Utils {

namespace {

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsWordBreak(char c) {
    switch (c) {
        case ' ':
        case '\t':
        case '\n':
        case '\r':
        case '{':
        case '}':
        case '[':
        case ']':
        case ',':
        case ':':
        case '"':
            return true;
        default:
            return false;
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The reader works on UTF-8 while \u escapes name UTF-16 code units. A unit is stored as its UTF-8 form;
// a lone surrogate is kept in the generalized (WTF-8) three-byte form so that writing it back gives the same
// escape, and a low surrogate right after a high one joins it into the four-byte form of the pair.
void AppendCodeUnit(std::string& out, unsigned unit) {
    if (unit < 0x80) {
        out += static_cast<char>(unit);
    } else if (unit < 0x800) {
        out += static_cast<char>(0xC0 | (unit >> 6));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        if (unit >= 0xDC00 && unit <= 0xDFFF && out.size() >= 3) {
            const auto* tail = reinterpret_cast<const unsigned char*>(out.data() + out.size() - 3);
            if (tail[0] == 0xED && tail[1] >= 0xA0 && tail[1] <= 0xAF && (tail[2] & 0xC0) == 0x80) {
                const unsigned high = 0xD000u | ((tail[1] & 0x3Fu) << 6) | (tail[2] & 0x3Fu);
                const unsigned codePoint = 0x10000u + ((high - 0xD800u) << 10) + (unit - 0xDC00u);
                out.resize(out.size() - 3);
                out += static_cast<char>(0xF0 | (codePoint >> 18));
                out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
                out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (codePoint & 0x3F));
                return;
            }
        }
        out += static_cast<char>(0xE0 | (unit >> 12));
        out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    }
}

// Decodes one UTF-8 (or WTF-8 surrogate) sequence; 0 when the bytes at p do not start a valid one.
std::size_t DecodeUtf8(const unsigned char* p, std::size_t available, unsigned& codePoint) {
    const unsigned lead = p[0];
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (available < length) return 0;
    if (p[1] < low || p[1] > high) return 0;
    codePoint = (codePoint << 6) | (p[1] & 0x3Fu);
    for (std::size_t i = 2; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (p[i] & 0x3Fu);
    }
    return length;
}

constexpr char kHexDigits[] = "0123456789abcdef";

void AppendUnitEscape(std::string& out, unsigned unit) {
    char escape[6] = {'\\',
                      'u',
                      kHexDigits[(unit >> 12) & 0xF],
                      kHexDigits[(unit >> 8) & 0xF],
                      kHexDigits[(unit >> 4) & 0xF],
                      kHexDigits[unit & 0xF]};
    out.append(escape, sizeof escape);
}

// Per byte: 0 written as is, 1 a short escape or \u00XX, 2 the start of a non-ASCII sequence.
struct EscapeTable {
    unsigned char kind[256];
    constexpr EscapeTable() : kind() {
        for (int c = 0; c < 256; ++c)
            kind[c] = c < 32 || c == 127 || c == '"' || c == '\\' ? 1 : c >= 128 ? 2 : 0;
    }
};
constexpr EscapeTable kEscapes;

// The end of the run of characters from `pos` that are neither a quote nor a backslash: eight at a time
// while eight remain (a byte equal to c gives a zero byte in word ^ c, which the carry test finds).
std::size_t PlainRunEnd(const char* data, std::size_t pos, std::size_t size) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    while (pos + 8 <= size) {
        std::uint64_t word;
        std::memcpy(&word, data + pos, 8);
        const std::uint64_t quotes = word ^ (kOnes * '"');
        const std::uint64_t slashes = word ^ (kOnes * '\\');
        const std::uint64_t found =
            ((quotes - kOnes) & ~quotes & kHighs) | ((slashes - kOnes) & ~slashes & kHighs);
        if (found != 0) break;
        pos += 8;
    }
    while (pos < size && data[pos] != '"' && data[pos] != '\\') ++pos;
    return pos;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Reading

class OrbJSON::Parser {
public:
    explicit Parser(std::string_view json) : _json(json) {}

    OrbJSONObjectPtr ParseValue() { return ParseByToken(NextToken()); }

private:
    enum class TOKEN {
        NONE,
        COMMENTS,
        CURLY_OPEN,
        CURLY_CLOSE,
        SQUARED_OPEN,
        SQUARED_CLOSE,
        COLON,
        COMMA,
        STRING,
        NUMBER,
        TRUE,
        FALSE,
        NULL_VALUE,  // NULL in the token table; renamed because of the C macro
    };

    bool AtEnd() const { return _pos >= _json.size(); }

    [[noreturn]] void Fail(const char* what) const {
        throw OrbJSONParseError(std::string("JSON: ") + what + " at offset " + std::to_string(_pos));
    }

    // Looking at the next character when the text is used up is the reader's "text ended too early".
    char PeekChar() const {
        if (AtEnd()) Fail("text ends where a further token is needed");
        return _json[_pos];
    }

    void EatWhitespace() {
        while (IsWhiteSpace(PeekChar())) {
            ++_pos;
            if (AtEnd()) break;
        }
    }

    std::string_view NextWord() {
        const std::size_t start = _pos;
        while (!AtEnd() && !IsWordBreak(_json[_pos])) ++_pos;
        return _json.substr(start, _pos - start);
    }

    TOKEN NextToken() {
        EatWhitespace();
        if (AtEnd()) return TOKEN::NONE;
        switch (_json[_pos]) {
            case '"':
                return TOKEN::STRING;
            case '#':
            case '/':
                return TOKEN::COMMENTS;
            case ',':
                ++_pos;
                return TOKEN::COMMA;
            case '-':
            case '.':
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9':
                return TOKEN::NUMBER;
            case ':':
                return TOKEN::COLON;
            case '[':
                return TOKEN::SQUARED_OPEN;
            case ']':
                ++_pos;
                return TOKEN::SQUARED_CLOSE;
            case '{':
                return TOKEN::CURLY_OPEN;
            case '}':
                ++_pos;
                return TOKEN::CURLY_CLOSE;
            default:
                break;
        }
        const std::string_view word = NextWord();
        if (word == "true") return TOKEN::TRUE;
        if (word == "false") return TOKEN::FALSE;
        if (word == "null") return TOKEN::NULL_VALUE;
        return TOKEN::NONE;
    }

    // A comment runs to the end of its line; the line break itself is left to the white-space step.
    void SkipComment() {
        while (!AtEnd() && _json[_pos] != '\n' && _json[_pos] != '\r') ++_pos;
    }

    OrbJSONObjectPtr ParseByToken(TOKEN token) {
        switch (token) {
            case TOKEN::STRING:
                return OrbJSONObject::MakeText(ParseString());
            case TOKEN::NUMBER:
                return ParseNumber();
            case TOKEN::CURLY_OPEN:
                return ParseObject();
            case TOKEN::SQUARED_OPEN:
                return ParseArray();
            case TOKEN::TRUE:
                return OrbJSONObject::Make(true);
            case TOKEN::FALSE:
                return OrbJSONObject::Make(false);
            default:
                return nullptr;
        }
    }

    class DepthGuard {
    public:
        explicit DepthGuard(Parser& parser) : _parser(parser) {
            if (++_parser._depth > OrbJSON::kMaxDepth) {
                _parser.Fail(kTooDeep.c_str());
            }
        }
        ~DepthGuard() { --_parser._depth; }
        inline static const std::string kTooDeep =
            "objects and arrays nested deeper than " + std::to_string(OrbJSON::kMaxDepth) + " levels";
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;

    private:
        Parser& _parser;
    };

    // Members and elements gather on one stack shared by all levels and move into their container once it
    // closes, so each container is allocated once at its final size.
    OrbJSONObjectPtr ParseObject() {
        DepthGuard depth(*this);
        const std::size_t start = _members.size();
        ++_pos;  // '{'
        while (true) {
            switch (NextToken()) {
                case TOKEN::NONE:
                    _members.resize(start);
                    return nullptr;
                case TOKEN::COMMENTS:
                    SkipComment();
                    continue;
                case TOKEN::COMMA:
                    continue;
                case TOKEN::CURLY_CLOSE: {
                    // A repeated key replaces the earlier value where it stands.
                    auto members =
                        OrbJSONObject::Dict::Make(_members.data() + start, _members.data() + _members.size());
                    _members.resize(start);
                    return OrbJSONObject::Make(std::move(members));
                }
                default: {
                    OrbJSONKey name(ParseString());
                    if (NextToken() != TOKEN::COLON) {
                        _members.resize(start);
                        return nullptr;
                    }
                    ++_pos;  // ':'
                    OrbJSONObjectPtr value = ParseByToken(NextToken());
                    _members.push_back(OrbJSONEntry{std::move(name), std::move(value)});
                    break;
                }
            }
        }
    }

    OrbJSONObjectPtr ParseArray() {
        DepthGuard depth(*this);
        const std::size_t start = _elements.size();
        ++_pos;  // '['
        while (true) {
            const TOKEN token = NextToken();
            switch (token) {
                case TOKEN::NONE:
                    _elements.resize(start);
                    return nullptr;
                case TOKEN::COMMENTS:
                    SkipComment();
                    break;
                case TOKEN::COMMA:
                    break;
                case TOKEN::SQUARED_CLOSE: {
                    auto elements = OrbJSONObject::List::Make(_elements.data() + start,
                                                              _elements.data() + _elements.size());
                    _elements.resize(start);
                    return OrbJSONObject::Make(std::move(elements));
                }
                case TOKEN::COLON:
                    // No rule consumes a colon here; failing the array, as an unknown word does, keeps
                    // the reader moving instead of looping on it.
                    _elements.resize(start);
                    return nullptr;
                default: {
                    OrbJSONObjectPtr element = ParseByToken(token);
                    _elements.push_back(std::move(element));
                    break;
                }
            }
        }
    }

    // The first character (normally the opening quote) is skipped whatever it is. Text without escapes is
    // a view of the input; otherwise it is gathered in a buffer that the next string reuses.
    std::string_view ParseString() {
        if (!AtEnd()) ++_pos;
        const char* data = _json.data();
        const std::size_t size = _json.size();
        const std::size_t first = _pos;
        _pos = PlainRunEnd(data, _pos, size);
        if (_pos >= size) return {data + first, _pos - first};
        if (data[_pos] == '"') return {data + first, _pos++ - first};
        std::string& text = _text;
        text.assign(data + first, _pos - first);
        ++_pos;  // the backslash
        while (true) {
            if (_pos >= size) break;  // a backslash as the last character ends the string
            const char escaped = data[_pos++];
            switch (escaped) {
                case '"':
                case '\\':
                case '/':
                    text += escaped;
                    break;
                case 'b':
                    text += '\b';
                    break;
                case 'f':
                    text += '\f';
                    break;
                case 'n':
                    text += '\n';
                    break;
                case 'r':
                    text += '\r';
                    break;
                case 't':
                    text += '\t';
                    break;
                case 'u': {
                    if (size - _pos < 4) {
                        _pos = size;
                        Fail("\\u escape cut off by the end of the text");
                    }
                    unsigned unit = 0;
                    for (int i = 0; i < 4; ++i) {
                        const int digit = HexValue(data[_pos + static_cast<std::size_t>(i)]);
                        if (digit < 0) Fail("\\u escape without four hexadecimal digits");
                        unit = unit * 16 + static_cast<unsigned>(digit);
                    }
                    _pos += 4;
                    AppendCodeUnit(text, unit);
                    break;
                }
                default:
                    // An unknown escape vanishes with its backslash: the whole character, also when it
                    // takes several bytes (a lead byte says how many continuation bytes follow).
                    if (const auto lead = static_cast<unsigned char>(escaped); lead >= 0xC0) {
                        std::size_t more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
                        while (more-- > 0 && _pos < size &&
                               (static_cast<unsigned char>(data[_pos]) & 0xC0) == 0x80)
                            ++_pos;
                    }
                    break;
            }
            const std::size_t start = _pos;
            _pos = PlainRunEnd(data, _pos, size);
            text.append(data + start, _pos - start);
            if (_pos >= size) break;
            if (data[_pos++] == '"') break;
        }
        return text;
    }

    // Most numbers in stored files are short plain integers: those are read here directly (at most 18
    // digits cannot overflow); everything else goes the general way below.
    static bool ReadShortInteger(std::string_view word, std::int64_t& value) {
        std::size_t i = !word.empty() && word[0] == '-' ? 1 : 0;
        const std::size_t digits = word.size() - i;
        if (digits == 0 || digits > 18) return false;
        std::int64_t magnitude = 0;
        for (; i < word.size(); ++i) {
            const unsigned digit = static_cast<unsigned char>(word[i]) - static_cast<unsigned>('0');
            if (digit > 9) return false;
            magnitude = magnitude * 10 + static_cast<std::int64_t>(digit);
        }
        value = word[0] == '-' ? -magnitude : magnitude;
        return true;
    }

    static bool IsDigit(char c) { return static_cast<unsigned>(static_cast<unsigned char>(c) - '0') <= 9; }

    // The usual shapes, a plain integer of up to 18 digits or digits '.' digits with an optional exponent,
    // are read in one pass; anything else (and any doubt) takes the general way below.
    OrbJSONObjectPtr ParseNumber() {
        const char* data = _json.data();
        const std::size_t size = _json.size();
        std::size_t p = _pos;
        const bool negative = data[p] == '-';
        if (negative) ++p;
        const std::size_t digitsStart = p;
        std::int64_t magnitude = 0;
        while (p < size && IsDigit(data[p]) && p - digitsStart < 18) {
            magnitude = magnitude * 10 + (data[p] - '0');
            ++p;
        }
        if (p > digitsStart && (p >= size || IsWordBreak(data[p]))) {
            _pos = p;
            return OrbJSONObject::Make(negative ? -magnitude : magnitude);
        }
        while (p < size && IsDigit(data[p])) ++p;
        if (p < size && data[p] == '.') {
            ++p;
            while (p < size && IsDigit(data[p])) ++p;
            if (p < size && (data[p] == 'e' || data[p] == 'E')) {
                ++p;
                if (p < size && (data[p] == '+' || data[p] == '-')) ++p;
                while (p < size && IsDigit(data[p])) ++p;
            }
            if (p >= size || IsWordBreak(data[p])) {
                double value = 0;
                const auto result = std::from_chars(data + _pos, data + p, value, std::chars_format::general);
                if (result.ec == std::errc{} && result.ptr == data + p) {
                    _pos = p;
                    return OrbJSONObject::Make(value);
                }
            }
        }
        return ParseNumberWord();
    }

    OrbJSONObjectPtr ParseNumberWord() {
        const std::string_view word = NextWord();
        if (std::int64_t value = 0; ReadShortInteger(word, value)) return OrbJSONObject::Make(value);
        // The platform's number rules allow white space around the digits; of it only vertical tab and form
        // feed can be part of a word.
        const std::string_view number = NumberFormat::TrimPlatformWhiteSpace(word);
        const char* first = number.data();
        const char* last = number.data() + number.size();
        if (number.find('.') != std::string_view::npos) {
            double value = 0;
            auto result = std::from_chars(first, last, value, std::chars_format::general);
            if (result.ptr != last ||
                (result.ec != std::errc{} && result.ec != std::errc::result_out_of_range)) {
                Fail("malformed number");
            }
            if (result.ec == std::errc::result_out_of_range) {
                const NumberFormat::Parsed<double> parsed = NumberFormat::ParseFloat(number);
                if (!parsed.ok()) Fail("number outside the range of a double");
                value = parsed.value;
            }
            return OrbJSONObject::Make(value);
        }
        std::int64_t value = 0;
        auto result = std::from_chars(first, last, value);
        if (result.ec == std::errc::result_out_of_range) Fail("integer outside the 64-bit range");
        if (result.ec != std::errc{} || result.ptr != last) Fail("malformed number");
        return OrbJSONObject::Make(value);
    }

    std::string_view _json;
    std::size_t _pos = 0;
    int _depth = 0;
    std::vector<OrbJSONEntry> _members;
    std::vector<OrbJSONObjectPtr> _elements;
    std::string _text;
};

OrbJSONObjectPtr OrbJSON::Deserialize(std::string_view json) {
    Parser parser(json);
    return parser.ParseValue();
}

OrbJSONObjectPtr OrbJSON::Deserialize(const char* json) {
    if (json == nullptr) return nullptr;
    return Deserialize(std::string_view(json));
}

std::optional<OrbJSONObjectPtr> OrbJSON::TryDeserialize(std::string_view json, std::string* error) {
    try {
        return Deserialize(json);
    } catch (const OrbJSONParseError& e) {
        if (error != nullptr) *error = e.what();
        return std::nullopt;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Writing

class OrbJSON::Serializer {
public:
    explicit Serializer(std::string& output) : builder(output) {}

    std::string& builder;

    void SerializeWrapper(const OrbJSONObject* value, int depth) {
        if (value == nullptr) {
            builder += "null";
            return;
        }
        if (value->isNull()) throw OrbJSONUsageError("JSON: a wrapper that holds nothing has no JSON form");
        SerializeHeld(*value, depth);
    }

    void SerializeHeld(const OrbJSONObject& value, int depth) {
        switch (value.kind()) {
            case OrbJSONObject::Kind::Nothing:
                builder += "null";
                return;
            case OrbJSONObject::Kind::String:
                AppendQuoted(builder, value.text());
                return;
            case OrbJSONObject::Kind::Bool:
                builder += value.boolValue() ? "true" : "false";
                return;
            case OrbJSONObject::Kind::List: {
                EnterContainer(depth);
                builder += '[';
                const OrbJSONObject::List& elements = *value.list();
                const OrbJSONObjectPtr* const first = elements.begin();
                const OrbJSONObjectPtr* const end = elements.end();
                for (const OrbJSONObjectPtr* element = first; element != end; ++element) {
                    // Ask for the next wrapper while writing this one.
                    if (element + 1 != end) __builtin_prefetch(element[1].get());
                    if (element != first) builder += ',';
                    SerializeWrapper(element->get(), depth + 1);
                }
                builder += ']';
                return;
            }
            case OrbJSONObject::Kind::Dict: {
                EnterContainer(depth);
                builder += '{';
                const OrbJSONObject::Dict& members = *value.dict();
                const auto first = members.begin();
                const auto end = members.end();
                for (auto it = first; it != end; ++it) {
                    if (it + 1 != end) __builtin_prefetch((it + 1)->value.get());
                    if (it != first) builder += ',';
                    AppendQuoted(builder, it->key.view());
                    builder += ':';
                    SerializeWrapper(it->value.get(), depth + 1);
                }
                builder += '}';
                return;
            }
            case OrbJSONObject::Kind::Int:
                AppendInteger(value.intValue());
                return;
            case OrbJSONObject::Kind::UInt:
                AppendInteger(value.uintValue());
                return;
            case OrbJSONObject::Kind::Double:
                AppendReal(value.doubleValue(), NumberFormat::kDoubleDigits);
                return;
            case OrbJSONObject::Kind::Float:
                AppendReal(value.floatValue(), NumberFormat::kFloatDigits);
                return;
            case OrbJSONObject::Kind::Wrapper:
                // A wrapper inside a wrapper is not unwrapped further: it is written as its text form.
                AppendQuoted(builder, value.wrapped().ToString());
                return;
        }
    }

private:
    static void EnterContainer(int depth) {
        if (depth >= OrbJSON::kMaxDepth) {
            throw OrbJSONUsageError("JSON: value nested deeper than " + std::to_string(OrbJSON::kMaxDepth) +
                                    " levels (or holding itself)");
        }
    }

    template <typename T>
    void AppendInteger(T value) {
        char buffer[24];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        builder.append(buffer, result.ptr);
    }

    // JSON has no form for NaN or the infinities; null keeps the output readable by every peer.
    void AppendReal(double value, int digits) {
        if (!std::isfinite(value)) {
            builder += "null";
            return;
        }
        NumberFormat::AppendGeneral(builder, value, digits);
    }
};

// Escapes per UTF-16 code unit, so each non-ASCII character is decoded from UTF-8 first; a character
// outside the basic plane becomes the escapes of its two surrogates. Bytes that are not UTF-8 are written
// as U+FFFD, as the platform's decoder replaces them.
void OrbJSON::AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const std::size_t start = i;
        // Eight plain characters at a time: none below 0x20, none at or above 0x7F, no '"' or '\\'.
        while (i + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            constexpr std::uint64_t kOnes = 0x0101010101010101ull;
            constexpr std::uint64_t kHigh = 0x8080808080808080ull;
            const std::uint64_t control = (word - kOnes * 0x20) & ~word;
            const std::uint64_t del = (word ^ (kOnes * 0x7F)) - kOnes;
            const std::uint64_t quote = (word ^ (kOnes * '"')) - kOnes;
            const std::uint64_t backslash = (word ^ (kOnes * '\\')) - kOnes;
            if (((control | del | quote | backslash | word) & kHigh) != 0) break;
            i += 8;
        }
        while (i < size && kEscapes.kind[p[i]] == 0) ++i;
        out.append(text.data() + start, i - start);
        if (i >= size) break;
        const unsigned char c = p[i];
        if (kEscapes.kind[c] == 1) {
            switch (c) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                default:
                    AppendUnitEscape(out, c);
                    break;
            }
            ++i;
            continue;
        }
        unsigned codePoint = 0;
        const std::size_t length = DecodeUtf8(p + i, size - i, codePoint);
        if (length == 0) {
            AppendUnitEscape(out, 0xFFFD);
            ++i;
            continue;
        }
        if (codePoint >= 0x10000) {
            codePoint -= 0x10000;
            AppendUnitEscape(out, 0xD800 + (codePoint >> 10));
            AppendUnitEscape(out, 0xDC00 + (codePoint & 0x3FF));
        } else {
            AppendUnitEscape(out, codePoint);
        }
        i += length;
    }
    out += '"';
}

namespace {

// Writing grows one string from nothing to the whole text, and for large trees the reallocations (and the
// fresh pages behind them) cost a quarter of the time. Each thread keeps its last buffer instead and the
// result is one exact-size copy. A nested Serialize (a wrapper written as its text) gets a buffer of its own.
template <typename Fill>
std::string WithScratchBuffer(Fill&& fill) {
    constexpr std::size_t kKeptCapacity = 8u << 20;
    thread_local std::string scratch;
    thread_local bool busy = false;
    if (busy) {
        std::string own;
        fill(own);
        return own;
    }
    busy = true;
    scratch.clear();
    try {
        fill(scratch);
    } catch (...) {
        busy = false;
        throw;
    }
    busy = false;
    std::string result(scratch);
    if (scratch.capacity() > kKeptCapacity) std::string().swap(scratch);
    return result;
}

}  // namespace

std::string OrbJSON::Serialize(const OrbJSONObjectPtr& value) {
    return WithScratchBuffer([&](std::string& out) { Serializer(out).SerializeWrapper(value.get(), 0); });
}

std::string OrbJSON::Serialize(const OrbJSONObject& value) {
    if (value.isNull()) throw OrbJSONUsageError("JSON: a wrapper that holds nothing has no JSON form");
    return WithScratchBuffer([&](std::string& out) { Serializer(out).SerializeHeld(value, 0); });
}

std::string OrbJSON::Serialize(const OrbJSONObject::Value& value) {
    const OrbJSONObject held(value);
    return WithScratchBuffer([&](std::string& out) {
        if (held.kind() == OrbJSONObject::Kind::Wrapper)
            Serializer(out).SerializeWrapper(&held.wrapped(), 0);
        else
            Serializer(out).SerializeHeld(held, 0);
    });
}

}  // namespace OrbKit::Utils
