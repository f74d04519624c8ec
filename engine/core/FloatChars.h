#pragma once
// Locale-free conversions between floating-point numbers and text, as <charconv> gives them.
// Older standard libraries (emscripten's libc++) have no floating-point from_chars/to_chars; there
// the C library stands in (the *ByC forms, built everywhere so the desktop tests hold them to
// <charconv>'s answers). Header-only and std only, so the rules core uses it too.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace eng {

// from_chars for a float or a double (general format) through strtof/strtod: refuses what
// from_chars refuses (a leading blank or plus sign) and reads "0x..." as the zero before the x.
template <class Real>
std::from_chars_result RealFromCharsByC(const char* first, const char* last, Real& out) {
    static_assert(std::is_same_v<Real, float> || std::is_same_v<Real, double>);
    if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '\r' || *first == '\f' ||
        *first == '\v' || *first == '+')
        return {first, std::errc::invalid_argument};
    const std::string text(first, last);
    const char* digits = text.c_str() + (text[0] == '-' ? 1 : 0);
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        out = text[0] == '-' ? Real(-0.0) : Real(0.0);
        return {first + (digits + 1 - text.c_str()), std::errc()};
    }
    char* end = nullptr;
    errno = 0;
    const Real value = [&] {
        if constexpr (std::is_same_v<Real, float>) return std::strtof(text.c_str(), &end);
        else return std::strtod(text.c_str(), &end);
    }();
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    out = value;
    return {stop, std::errc()};
}

template <class Real>
std::from_chars_result RealFromChars(const char* first, const char* last, Real& out) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, out);
#else
    return RealFromCharsByC(first, last, out);
#endif
}

// The double of the shortest text that reads back as `value` (0.1f -> 0.1, not 0.100000001), as
// to_chars writes it: the fewest significant digits, or the whole integer where that is no longer
// (3781731840f stays 3781731840, not 3.7817318e+09).
inline double ShortestFloatAsDoubleByC(float value) {
    char scientific[32];
    double shortest = static_cast<double>(value);
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(scientific, nullptr) == value) {
            shortest = std::strtod(scientific, nullptr);
            break;
        }
    }
    const double whole = static_cast<double>(value);
    if (std::fabs(whole) >= 1.0 && std::fabs(whole) < 1e20 && whole == std::floor(whole)) {
        char fixed[32];
        std::snprintf(fixed, sizeof fixed, "%.0f", whole);
        if (std::strlen(fixed) <= std::strlen(scientific)) return whole;
    }
    return shortest;
}

inline double ShortestFloatAsDouble(float value) {
#if defined(__cpp_lib_to_chars)
    double out = static_cast<double>(value);
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec == std::errc()) std::from_chars(buffer, end, out);
    return out;
#else
    return ShortestFloatAsDoubleByC(value);
#endif
}

} // namespace eng
