#include "orbkit/utils/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace OrbKit::Utils {

namespace {

// The digits and the decimal exponent of |value| rounded to at most `digits` significant digits, trailing
// zeros removed: 1234.5 with 15 digits gives "12345" and exponent 3.
struct Decimal {
    char digits[32];
    int count = 0;
    int exponent = 0;
};

Decimal ReadScientific(const char* text, const char* end) {
    Decimal d;
    const char* p = text;
    for (; p < end && *p != 'e'; ++p) {
        if (*p != '.') d.digits[d.count++] = *p;
    }
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
    d.exponent = exponent;
    return d;
}

void TrimZeros(Decimal& d) {
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
}

// Rounds the digits at `digits`, half up; a carry out of the first digit moves the exponent.
void RoundAt(Decimal& d, int digits) {
    const bool up = d.digits[digits] >= '5';
    d.count = digits;
    if (!up) return;
    int i = digits - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
        ++d.digits[i];
    } else {
        d.digits[0] = '1';
        d.count = 1;
        ++d.exponent;
    }
}

Decimal ToDecimal(double magnitude, int digits) {
    char buffer[64];
    if (digits == NumberFormat::kDoubleDigits && magnitude >= std::numeric_limits<double>::min()) {
        // The shortest round-trip form S is much cheaper than a fixed precision, and for a normal double it
        // rounds to the same 15 digits as the value itself: S lies within half a unit in the last place of
        // the value, far less than the spacing of 15-digit numbers. The one exception is S being exactly
        // halfway at the 16th digit, where the value may lie on the other side; that case takes the slow
        // path.
        const auto shortest =
            std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
        Decimal d = ReadScientific(buffer, shortest.ptr);
        if (d.count <= digits) {
            TrimZeros(d);
            return d;
        }
        if (!(d.count == digits + 1 && d.digits[digits] == '5')) {
            RoundAt(d, digits);
            TrimZeros(d);
            return d;
        }
    }
    const auto precise = digits == NumberFormat::kFloatDigits
                             ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(magnitude),
                                             std::chars_format::scientific, digits - 1)
                             : std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                             std::chars_format::scientific, digits - 1);
    Decimal d = ReadScientific(buffer, precise.ptr);
    TrimZeros(d);
    return d;
}

void AppendExponent(std::string& out, int exponent) {
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out += '0';
    char buffer[8];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    out.append(buffer, result.ptr);
}

// The power of ten of the first significant digit of a well-formed number text ("0.0012e3" gives 0).
int DecimalExponent(std::string_view number) {
    long exponent = 0;
    std::size_t mantissaEnd = number.find_first_of("eE");
    if (mantissaEnd != std::string_view::npos) {
        std::string_view digits = number.substr(mantissaEnd + 1);
        bool negative = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
        for (char c : digits) exponent = std::min(exponent * 10 + (c - '0'), 100000L);
        if (negative) exponent = -exponent;
    } else {
        mantissaEnd = number.size();
    }
    const std::string_view mantissa = number.substr(0, mantissaEnd);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return 0;
    const long position =
        first < point ? static_cast<long>(point - first) - 1 : -static_cast<long>(first - point);
    return static_cast<int>(std::clamp(exponent + position, -1000000L, 1000000L));
}

}  // namespace

void NumberFormat::AppendGeneral(std::string& out, double value, int digits) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return;
    }
    if (value == 0) {
        out += '0';  // negative zero too, as the platform writes it
        return;
    }
    if (value < 0) out += '-';
    const Decimal d = ToDecimal(std::fabs(value), digits);
    if (d.exponent < -4 || d.exponent >= digits) {
        out += d.digits[0];
        if (d.count > 1) {
            out += '.';
            out.append(d.digits + 1, static_cast<std::size_t>(d.count - 1));
        }
        AppendExponent(out, d.exponent);
        return;
    }
    if (d.exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out.append(d.digits, static_cast<std::size_t>(d.count));
        return;
    }
    const int integerDigits = d.exponent + 1;
    if (d.count <= integerDigits) {
        out.append(d.digits, static_cast<std::size_t>(d.count));
        out.append(static_cast<std::size_t>(integerDigits - d.count), '0');
    } else {
        out.append(d.digits, static_cast<std::size_t>(integerDigits));
        out += '.';
        out.append(d.digits + integerDigits, static_cast<std::size_t>(d.count - integerDigits));
    }
}

std::string NumberFormat::General(double value, int digits) {
    std::string text;
    AppendGeneral(text, value, digits);
    return text;
}

std::string_view NumberFormat::TrimPlatformWhiteSpace(std::string_view text) {
    while (!text.empty() && IsPlatformWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsPlatformWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

NumberFormat::Parsed<std::int64_t> NumberFormat::ParseInteger(std::string_view text) {
    Parsed<std::int64_t> parsed;
    text = TrimPlatformWhiteSpace(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return parsed;
    std::uint64_t magnitude = 0;
    bool overflow = false;
    for (char c : text) {
        if (c < '0' || c > '9') return parsed;
        const unsigned digit = static_cast<unsigned>(c - '0');
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    if (overflow || magnitude > limit) {
        parsed.status = Status::Overflow;
        return parsed;
    }
    parsed.value =
        negative ? static_cast<std::int64_t>(~magnitude + 1) : static_cast<std::int64_t>(magnitude);
    parsed.status = Status::Ok;
    return parsed;
}

NumberFormat::Parsed<double> NumberFormat::ParseFloat(std::string_view text) {
    Parsed<double> parsed;
    text = TrimPlatformWhiteSpace(text);
    if (text == "NaN") {
        parsed.value = std::numeric_limits<double>::quiet_NaN();
        parsed.status = Status::Ok;
        return parsed;
    }
    if (text == "Infinity" || text == "+Infinity" || text == "-Infinity") {
        parsed.value = text.front() == '-' ? -std::numeric_limits<double>::infinity()
                                           : std::numeric_limits<double>::infinity();
        parsed.status = Status::Ok;
        return parsed;
    }
    // Rebuild the number without its group separators and leading '+' for from_chars.
    std::string clean;
    clean.reserve(text.size());
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') clean += '-';
        ++i;
    }
    bool sawDigit = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            sawDigit = true;
            clean += c;
        } else if (c == ',' && sawDigit) {
            continue;
        } else {
            break;
        }
    }
    for (; i < text.size(); ++i) {
        const char c = text[i];
        const bool allowed =
            (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
        if (!allowed) return parsed;
        clean += c;
    }
    if (clean.empty() || clean == "-") return parsed;
    double value = 0;
    const char* first = clean.data();
    const char* last = clean.data() + clean.size();
    auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ptr != last) return parsed;
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars reports both ends of the range; only the large end is an error for the platform.
        if (DecimalExponent(clean) > 0) {
            parsed.status = Status::Overflow;
            return parsed;
        }
        value = clean.front() == '-' ? -0.0 : 0.0;
    } else if (result.ec != std::errc{}) {
        return parsed;
    }
    parsed.value = value;
    parsed.status = Status::Ok;
    return parsed;
}

}  // namespace OrbKit::Utils
