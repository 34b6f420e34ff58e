/*
 * Converts floating-point numbers to and from text on top of printf and strtod, for a library
 * version that lacks these conversions. Writing finds the shortest decimal digits that read back
 * as the same value, lays them out in fixed or scientific form and copies the result only if it
 * fits. Reading first marks where the number ends by its own grammar, then passes just that piece
 * to strtof or strtod. Float values travel as doubles with a flag, which decides the precision
 * used for comparing and parsing.
 */
#include "compat/cxx/WebCompat.h"

#if !defined(__cpp_lib_to_chars) && _LIBCPP_VERSION < 14000
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace std::web_compat {

namespace {

constexpr int kScientific = static_cast<int>(chars_format::scientific);
constexpr int kFixed = static_cast<int>(chars_format::fixed);

// All or nothing: a text that does not fit leaves the buffer untouched. No NUL is added; the
// returned pointer marks the end.
to_chars_result Put(char* first, char* last, const std::string& text) {
    if (static_cast<size_t>(last - first) < text.size()) return {last, errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), errc{}};
}

// The shortest digits (no dot) and decimal exponent of the first digit that read back as the value.
void Shortest(double value, bool isFloat, std::string& digits, int& exponent) {
    // Expects a finite value above zero. Tries 1, 2, 3 and more significant digits until one reads
    // back equal; 17 are enough for any double. A float is compared as a float, so 0.1f stops at
    // "1" instead of spelling out its widened double. 1500 gives digits "15" and exponent 3.
    char buffer[40];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, value);
        bool same = isFloat ? std::strtof(buffer, nullptr) == static_cast<float>(value)
                            : std::strtod(buffer, nullptr) == value;
        if (same || precision == 17) break;
    }
    digits.clear();
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// The exponent has a sign and at least two digits: "15" with 3 becomes "1.5e+03".
std::string Scientific(const std::string& digits, int exponent) {
    std::string out(1, digits[0]);
    if (digits.size() > 1) out += '.' + digits.substr(1);
    char e[8];
    std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    return out + e;
}

// Places the dot by the exponent: "15" with -3 gives "0.0015", "15" with 3 gives "1500", and
// "1234" with 1 gives "12.34".
std::string Fixed(const std::string& digits, int exponent) {
    const int count = static_cast<int>(digits.size());
    if (exponent < 0) return "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    if (exponent + 1 >= count) return digits + std::string(static_cast<size_t>(exponent + 1 - count), '0');
    return digits.substr(0, static_cast<size_t>(exponent + 1)) + '.' +
           digits.substr(static_cast<size_t>(exponent + 1));
}

}  // namespace

to_chars_result ToChars(char* first, char* last, double value, bool isFloat, int format, int precision) {
    // The sign is read from its bit and put back later, so negative zero prints as "-0".
    std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return Put(first, last, sign + "nan");
    if (std::isinf(value)) return Put(first, last, sign + "inf");
    value = std::fabs(value);
    if (precision >= 0) {
        // A fixed number of digits: printf's forms are the standard's.
        const char* pattern = format == kScientific ? "%.*e" : format == kFixed ? "%.*f" : "%.*g";
        // The first call only measures. The second writes its NUL onto the string's own
        // terminator, hence the size plus one.
        int n = std::snprintf(nullptr, 0, pattern, precision, value);
        std::string text(static_cast<size_t>(n), '\0');
        std::snprintf(text.data(), text.size() + 1, pattern, precision, value);
        return Put(first, last, sign + text);
    }
    std::string digits;
    int exponent = 0;
    // Zero has no leading digit to search for, so it is set directly and prints as "0" or "0e+00".
    if (value == 0) {
        digits = "0";
    } else {
        Shortest(value, isFloat, digits, exponent);
    }
    if (format == kScientific) return Put(first, last, sign + Scientific(digits, exponent));
    std::string fixed = Fixed(digits, exponent);
    if (format == kFixed) {
        // Fixed form of the shortest digits: exact for every value whose digits fit; beyond 17 digits of
        // integer part printf gives the exact integer the double holds.
        if (exponent >= 17) {
            // The largest double has 309 integer digits, so 400 bytes are enough.
            char buffer[400];
            std::snprintf(buffer, sizeof buffer, "%.0f", value);
            fixed = buffer;
        }
        return Put(first, last, sign + fixed);
    }
    std::string scientific = Scientific(digits, exponent);
    // On equal length fixed wins: 10000 stays "10000" against "1e+04", but 100000 becomes "1e+05".
    return Put(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

from_chars_result FromChars(const char* first, const char* last, double& value, bool isFloat, int format) {
    // Find the longest number at the front: [-] (digits [. digits] | . digits) [e [+-] digits], or inf,
    // infinity, nan; then let strtod read exactly that.
    const char* p = first;
    if (p < last && *p == '-') ++p;
    auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
    // Matches a lower-case word in any letter case without reading past last; returns the position
    // after it, or null.
    auto word = [&](const char* w) {
        const char* q = p;
        for (; *w; ++w, ++q)
            if (q >= last || lower(*q) != *w) return static_cast<const char*>(nullptr);
        return q;
    };
    const char* end = nullptr;
    // The longer word goes first, otherwise "infinity" would end after "inf".
    if (const char* q = word("infinity")) {
        end = q;
    } else if (const char* q2 = word("inf")) {
        end = q2;
    } else if (const char* q3 = word("nan")) {
        end = q3;
        if (end < last && *end == '(') {
            const char* r = end + 1;
            while (r < last && (std::isalnum(static_cast<unsigned char>(*r)) || *r == '_')) ++r;
            // Without a closing bracket the number ends right after "nan".
            if (r < last && *r == ')') end = r + 1;
        }
    } else {
        const char* q = p;
        bool any = false;
        while (q < last && *q >= '0' && *q <= '9') ++q, any = true;
        if (q < last && *q == '.') {
            ++q;
            while (q < last && *q >= '0' && *q <= '9') ++q, any = true;
        }
        // At least one digit is required on either side of the dot: "5." and ".5" pass, "." and
        // "+1" do not.
        if (!any) return {first, errc::invalid_argument};
        const char* mantissaEnd = q;
        bool exponent = false;
        if (q < last && (*q == 'e' || *q == 'E') && format != kFixed) {
            const char* r = q + 1;
            if (r < last && (*r == '+' || *r == '-')) ++r;
            // An exponent counts only with a digit in it, so "1e+" reads as 1 and ends before the
            // "e".
            if (r < last && *r >= '0' && *r <= '9') {
                while (r < last && *r >= '0' && *r <= '9') ++r;
                q = r;
                exponent = true;
            }
        }
        if (format == kScientific && !exponent) return {first, errc::invalid_argument};
        end = exponent ? q : mantissaEnd;
    }
    // The copy supplies the NUL strtod needs and hides what follows: "0x10" reads as 0, not as
    // hexadecimal.
    std::string text(first, end);
    // strtod sets errno on a range error but does not clear it on success.
    errno = 0;
    // strtof rounds once, straight to float; going through a double could round twice.
    double parsed = isFloat ? static_cast<double>(std::strtof(text.c_str(), nullptr))
                            : std::strtod(text.c_str(), nullptr);
    // value stays unchanged here, yet the returned pointer is still past the number.
    if (errno == ERANGE) return {end, errc::result_out_of_range};
    value = parsed;
    return {end, errc{}};
}

}  // namespace std::web_compat
#endif
