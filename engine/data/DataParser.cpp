/*
 * Turns JSON text, with // comments allowed between tokens, into a DataValue tree by recursive
 * descent over a single cursor. Value picks a reader from the next character, and the array and
 * object readers call Value again for their contents. The readers share the cursor and the line
 * bookkeeping, which give each value its place and each error its prefix. The first failure is
 * recorded and false travels up through the callers, so a partly filled tree is never handed out.
 */
#include "engine/data/DataParser.h"

#include "engine/files/SafeFile.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Good for one Document call, since the cursor is not rewound. Text and origin are held by view
// and reference, so both must outlive the parser; what goes into the tree is copied.
class Parser {
public:
    Parser(std::string_view text, const std::string& origin) : s_(text), origin_(origin) {}

    bool Document(DataValue& out) {
        Skip();
        if (!Value(out, 0)) return false;
        Skip();
        // Anything but blanks and comments after the first value is an error, so "{} {}" is
        // refused at the second brace.
        if (i_ < s_.size()) return Fail("unexpected text after the value");
        return true;
    }
    std::string error;

private:
    // Keeps the first message only and returns false, so a reader can write "return Fail(...)".
    // The position is that of the cursor at the time of the call.
    bool Fail(const std::string& message) {
        if (error.empty())
            error = origin_ + ":" + std::to_string(line_) + ":" + std::to_string(Column()) + ": " + message;
        return false;
    }
    // Counted from 1 and in bytes: with the line starting at offset 10 and the cursor at 14, the
    // column is 5.
    int Column() const { return static_cast<int>(i_ - lineStart_) + 1; }
    // The one place that advances line_. That is enough because strings refuse raw line breaks,
    // and a comment stops before its '\n' so that the next round counts it.
    void Skip() {
        while (i_ < s_.size()) {
            char c = s_[i_];
            if (c == '\n') {
                ++line_;
                lineStart_ = ++i_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++i_;
            } else if (c == '/' && i_ + 1 < s_.size() &&
                       s_[i_ + 1] == '/') {  // comments help hand-written files
                while (i_ < s_.size() && s_[i_] != '\n') ++i_;
            } else {
                break;
            }
        }
    }
    // Callers skip blanks first, so the recorded position is the value's first character. They
    // also pass a fresh DataValue, because the array and object readers append without clearing.
    bool Value(DataValue& out, int depth) {
        // The outermost value has depth 0, so depth 200 is still read and 201 is refused.
        if (depth > DataParser::kMaxDepth) return Fail("nesting too deep");
        out.line = line_;
        out.column = Column();
        if (i_ >= s_.size()) return Fail("unexpected end of file");
        char c = s_[i_];
        if (c == '{') return Object(out, depth);
        if (c == '[') return Array(out, depth);
        if (c == '"') {
            out.kind = DataValue::Kind::String;
            return String(out.text);
        }
        if (c == '-' || (c >= '0' && c <= '9')) return Number(out);
        if (Word("true")) return out.kind = DataValue::Kind::Bool, out.boolean = true, true;
        if (Word("false")) return out.kind = DataValue::Kind::Bool, out.boolean = false, true;
        if (Word("null")) return out.kind = DataValue::Kind::Null, true;
        return Fail("expected a value");
    }
    // Does not look at what follows the word: "truex" matches here, and the caller then fails on
    // the 'x'.
    bool Word(std::string_view w) {
        if (s_.substr(i_, w.size()) != w) return false;
        i_ += w.size();
        return true;
    }
    bool Number(DataValue& out) {
        size_t start = i_;
        if (s_[i_] == '-') ++i_;
        // Gathers every character a number could contain and leaves the grammar to strtod. For
        // "1-2" the whole run is taken, strtod stops at the second '-', and the message quotes
        // "1-2" in full.
        while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.' ||
                                  s_[i_] == 'e' || s_[i_] == 'E' || s_[i_] == '+' || s_[i_] == '-'))
            ++i_;
        std::string text(s_.substr(start, i_ - start));
        char* end = nullptr;
        out.number = std::strtod(text.c_str(), &end);
        if (!end || *end != '\0' || text == "-") {
            // Back to the start, so the error's column points at the number and not behind it.
            i_ = start;
            return Fail("bad number '" + text + "'");
        }
        out.kind = DataValue::Kind::Number;
        return true;
    }
    // The lead byte carries the high bits and each further byte six more: 0xE9 becomes C3 A9, and
    // 0x20AC becomes E2 82 AC.
    static void AppendUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    // Reads exactly four hex digits, four bits each, highest first: "00e9" gives 0xE9. The length
    // test up front lets the loop index without further checks.
    bool Hex4(unsigned& out) {
        if (i_ + 4 > s_.size()) return Fail("bad \\u escape");
        out = 0;
        for (int k = 0; k < 4; ++k) {
            char h = s_[i_++];
            out <<= 4;
            if (h >= '0' && h <= '9')
                out |= static_cast<unsigned>(h - '0');
            else if (h >= 'a' && h <= 'f')
                out |= static_cast<unsigned>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                out |= static_cast<unsigned>(h - 'A' + 10);
            else
                return Fail("bad \\u escape");
        }
        return true;
    }
    // Expects the cursor on the opening quote and leaves it behind the closing one. Used for
    // member names as well as values.
    bool String(std::string& out) {
        ++i_;  // opening quote
        out.clear();
        while (i_ < s_.size()) {
            char c = s_[i_++];
            if (c == '"') return true;
            if (c == '\n') return Fail("line break inside a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i_ >= s_.size()) break;
            char e = s_[i_++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    unsigned cp = 0;
                    if (!Hex4(cp)) return false;
                    // Escapes are UTF-16 code units: join a surrogate pair into one code point.
                    if (cp >= 0xD800 && cp < 0xDC00 && s_.substr(i_, 2) == "\\u") {
                        i_ += 2;
                        unsigned low = 0;
                        if (!Hex4(low)) return false;
                        if (low < 0xDC00 || low > 0xDFFF) return Fail("bad surrogate pair");
                        // Each half gives ten bits: D83D and DE00 make 0x10000 + (0x3D << 10) +
                        // 0x200 = 0x1F600. The largest pair gives 0x10FFFF, which still fits four
                        // UTF-8 bytes.
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    AppendUtf8(out, cp);
                    break;
                }
                default:
                    return Fail(std::string("bad escape \\") + e);
            }
        }
        return Fail("unterminated string");
    }
    bool Array(DataValue& out, int depth) {
        out.kind = DataValue::Kind::Array;
        ++i_;
        Skip();
        // Only here may ']' come without a value before it. After a comma the loop goes straight
        // to Value, so "[1,]" fails with "expected a value".
        if (i_ < s_.size() && s_[i_] == ']') return ++i_, true;
        while (true) {
            Skip();
            out.items.emplace_back();
            if (!Value(out.items.back(), depth + 1)) return false;
            Skip();
            if (i_ < s_.size() && s_[i_] == ',') {
                ++i_;
                continue;
            }
            if (i_ < s_.size() && s_[i_] == ']') return ++i_, true;
            return Fail("expected ',' or ']'");
        }
    }
    bool Object(DataValue& out, int depth) {
        out.kind = DataValue::Kind::Object;
        ++i_;
        Skip();
        if (i_ < s_.size() && s_[i_] == '}') return ++i_, true;
        while (true) {
            Skip();
            if (i_ >= s_.size() || s_[i_] != '"') return Fail("expected a member name");
            std::string key;
            if (!String(key)) return false;
            // Compares with every earlier member, so a repeated name is an error instead of one
            // value silently hiding the other.
            for (const auto& m : out.members)
                if (m.key == key) return Fail("member '" + key + "' given twice");
            Skip();
            if (i_ >= s_.size() || s_[i_] != ':') return Fail("expected ':'");
            ++i_;
            Skip();
            out.members.push_back({std::move(key), DataValue{}});
            // The reference to the new member stays good during the call, because nested values
            // grow their own lists and not this one.
            if (!Value(out.members.back().value, depth + 1)) return false;
            Skip();
            if (i_ < s_.size() && s_[i_] == ',') {
                ++i_;
                continue;
            }
            if (i_ < s_.size() && s_[i_] == '}') return ++i_, true;
            return Fail("expected ',' or '}'");
        }
    }

    std::string_view s_;
    const std::string& origin_;
    size_t i_ = 0, lineStart_ = 0;
    int line_ = 1;
};

}  // namespace

std::optional<DataValue> DataParser::Parse(std::string_view text, const std::string& origin,
                                           std::string& error) {
    Parser p(text, origin);
    DataValue v;
    if (!p.Document(v)) {
        error = p.error;
        return std::nullopt;
    }
    return v;
}

std::optional<DataValue> DataParser::ParseFile(const std::string& path, const std::string& origin,
                                               std::string& error) {
    // A named pipe would stop the load, a device or a huge (sparse) file would take all memory.
    std::string why;
    std::optional<std::string> text = SafeFile::ReadText(path, kMaxFileBytes, &why);
    if (!text) {
        // Reported under origin, the name the caller knows the file by; there is no line or
        // column, as nothing was parsed.
        error = origin + ": " + why;
        return std::nullopt;
    }
    // The text dies on return, which is fine because the tree holds copies of its strings.
    return Parse(*text, origin, error);
}

}  // namespace engine
