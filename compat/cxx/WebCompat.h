// Included first in every C++ file of the browser build: the parts of C++20 that this toolchain's C++
// library (libc++ 13) lacks and the code relies on. Each is declared only where the library has none, so
// a newer toolchain uses its own. <coroutine> is the header of that name beside this one.
#pragma once
#ifdef __cplusplus
#include <version>

#include <charconv>
#include <cstring>
#include <type_traits>

#ifndef __cpp_lib_bit_cast
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#if !defined(__cpp_lib_to_chars) && _LIBCPP_VERSION < 14000
// Floating-point to_chars and from_chars with the standard's results: the shortest text that reads back
// as the same value (fixed or scientific, whichever is shorter, fixed on a tie), a fixed number of
// significant digits in scientific form, and reading without locale, leading '+' or hexadecimal prefixes.
namespace std {

namespace web_compat {
to_chars_result ToChars(char* first, char* last, double value, bool isFloat, int format, int precision);
from_chars_result FromChars(const char* first, const char* last, double& value, bool isFloat, int format);
}  // namespace web_compat

inline to_chars_result to_chars(char* first, char* last, double value) {
    return web_compat::ToChars(first, last, value, false, 0, -1);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return web_compat::ToChars(first, last, value, true, 0, -1);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
    return web_compat::ToChars(first, last, value, false, static_cast<int>(format), -1);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
    return web_compat::ToChars(first, last, value, true, static_cast<int>(format), -1);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
    return web_compat::ToChars(first, last, value, false, static_cast<int>(format),
                               precision < 0 ? 6 : precision);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format, int precision) {
    return web_compat::ToChars(first, last, value, true, static_cast<int>(format),
                               precision < 0 ? 6 : precision);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general) {
    return web_compat::FromChars(first, last, value, false, static_cast<int>(format));
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format format = chars_format::general) {
    double wide = 0;
    from_chars_result r = web_compat::FromChars(first, last, wide, true, static_cast<int>(format));
    if (r.ec == errc{}) value = static_cast<float>(wide);
    return r;
}
}  // namespace std
#endif

#endif  // __cplusplus
