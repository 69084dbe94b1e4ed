#pragma once
// What the C++ library of the browser toolchain (libc++ 13) lacks of C++20 and
// the game uses: the coroutine names in std (it has them in std::experimental),
// and std::from_chars / std::to_chars for floating-point numbers. Only the
// browser build puts this folder on the include path, ahead of the library's
// own headers, through the two wrappers beside this file (<coroutine>,
// <charconv>); every other build uses its library's headers unchanged.

#include <charconv>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include <experimental/coroutine>

namespace std {

using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;

namespace compat {

// The C library's number conversions under the "C" locale: the browser's C
// library has no other, so '.' is always the decimal point.
template <class Float>
from_chars_result fromChars(const char* first, const char* last, Float& value, chars_format) {
    // from_chars takes no leading space and no '+', and never reads hex
    // without being asked: strtod would do all three.
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last || *p == '+' || std::isspace(static_cast<unsigned char>(*p))) return {first, errc::invalid_argument};
    std::string text(first, last);
    const size_t digits = static_cast<size_t>(p - first);
    if (text.size() > digits + 1 && text[digits] == '0' && (text[digits + 1] == 'x' || text[digits + 1] == 'X')) {
        text.resize(digits + 1);
    }
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE || (std::isfinite(parsed) && !std::isfinite(static_cast<Float>(parsed)))) {
        return {stop, errc::result_out_of_range};
    }
    value = static_cast<Float>(parsed);
    return {stop, errc{}};
}

// The shortest digits that read back as the same number, in the C library's
// %e or %g form; %a is not used by the game.
template <class Float>
to_chars_result toChars(char* first, char* last, Float value, chars_format fmt) {
    char buffer[64];
    const char conversion = fmt == chars_format::scientific ? 'e' : fmt == chars_format::fixed ? 'f' : 'g';
    int n = 0;
    if (std::isnan(value) || std::isinf(value)) {
        n = std::snprintf(buffer, sizeof buffer, std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan")
                                                                   : (value < 0 ? "-inf" : "inf"));
    } else {
        for (int precision = 0; precision <= 17; ++precision) {
            const char format[] = {'%', '.', '*', conversion, '\0'};
            n = std::snprintf(buffer, sizeof buffer, format, conversion == 'g' ? precision + 1 : precision,
                              static_cast<double>(value));
            if (n > 0 && n < static_cast<int>(sizeof buffer) &&
                static_cast<Float>(std::strtod(buffer, nullptr)) == value) {
                break;
            }
        }
    }
    if (n < 0 || n >= static_cast<int>(sizeof buffer)) return {last, errc::value_too_large};
    // The C library writes at least two exponent digits ("1e+00"), as from_chars does.
    if (last - first < n) return {last, errc::value_too_large};
    std::memcpy(first, buffer, static_cast<size_t>(n));
    return {first + n, errc{}};
}

}  // namespace compat

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
    return compat::fromChars(first, last, value, fmt);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
    return compat::fromChars(first, last, value, fmt);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt) {
    return compat::toChars(first, last, value, fmt);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt) {
    return compat::toChars(first, last, value, fmt);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return compat::toChars(first, last, value, chars_format::general);
}

}  // namespace std
