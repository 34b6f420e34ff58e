#pragma once
// NumberFormat: the number text rules of the framework, the "en-US" conventions the JSON reader and writer
// and the value getters share: '.' as decimal point, ',' as group separator, general ("G") formatting with a
// fixed number of significant digits. Independent of the process locale.
//
//   std::string text;
//   NumberFormat::AppendGeneral(text, 0.0000001, NumberFormat::kDoubleDigits);  // "1E-07"
//   NumberFormat::AppendGeneral(text, 0.1f, NumberFormat::kFloatDigits);        // "0.1"
//   auto parsed = NumberFormat::ParseInteger(" 42 ");                          // 42, status Ok
#include <cstdint>
#include <string>
#include <string_view>

namespace OrbKit::Utils {

class NumberFormat {
public:
    static constexpr int kDoubleDigits = 15;
    static constexpr int kFloatDigits = 7;

    enum class Status { Ok, Format, Overflow };
    template <typename T>
    struct Parsed {
        T value{};
        Status status = Status::Format;
        bool ok() const { return status == Status::Ok; }
    };

    // General format with `digits` significant digits: trailing zeros and a bare '.' dropped, exponent form
    // ("1E-05", "1.5E+20") when the decimal exponent is below -4 or at least `digits`. NaN and the
    // infinities are written "NaN", "Infinity", "-Infinity" (callers that need JSON test for them first).
    static void AppendGeneral(std::string& out, double value, int digits);
    static std::string General(double value, int digits);

    // Integer rules of the platform: surrounding white space (tab to carriage return, space), an optional
    // '+' or '-', at least one decimal digit.
    static Parsed<std::int64_t> ParseInteger(std::string_view text);
    // Floating rules of the platform: surrounding white space, optional sign, digits with ',' group
    // separators before the decimal point, '.', digits, optional exponent; "NaN", "Infinity", "-Infinity".
    // Values beyond the double range are an overflow; values too small for it read as zero.
    static Parsed<double> ParseFloat(std::string_view text);

    static bool IsPlatformWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static std::string_view TrimPlatformWhiteSpace(std::string_view text);
};

}  // namespace OrbKit::Utils
