// Included before every file of the browser build. Its C++ library lacks the floating-point
// forms of std::to_chars and std::from_chars; these give the same results (shortest digits that
// read back exactly; no locale, no leading '+' or spaces) through the C library, whose locale
// in the browser is always "C". It also lacks the std::views::transform adaptor (its
// ranges::transform_view is there), added below over that view.
#pragma once

#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ranges>
#include <system_error>
#include <utility>

namespace wh_web_compat {

template <class T>
std::to_chars_result ShortestChars(char* first, char* last, T value, const char* style) {
    constexpr int kMaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    char buf[64];
    int n = 0;
    for (int digits = 1; digits <= kMaxDigits; ++digits) {
        n = std::snprintf(buf, sizeof buf, style, digits - (style[3] == 'e' ? 1 : 0), double(value));
        T back = sizeof(T) == sizeof(float) ? T(std::strtof(buf, nullptr)) : T(std::strtod(buf, nullptr));
        if (back == value || std::isnan(value)) break;
    }
    if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, buf, size_t(n));
    return {first + n, std::errc()};
}

template <class T>
std::from_chars_result ParseChars(const char* first, const char* last, T& value) {
    char buf[128];
    size_t size = size_t(last - first);
    if (size == 0 || size >= sizeof buf || *first == '+' || *first == ' ' || *first == '\t' ||
        *first == '\n')
        return {first, std::errc::invalid_argument};
    std::memcpy(buf, first, size);
    buf[size] = '\0';
    // Hexadecimal is not the general format.
    const char* digits = buf[0] == '-' ? buf + 1 : buf;
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        return {first, std::errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    double parsed = std::strtod(buf, &end);
    if (end == buf) return {first, std::errc::invalid_argument};
    if (errno == ERANGE) return {first + (end - buf), std::errc::result_out_of_range};
    value = T(parsed);
    return {first + (end - buf), std::errc()};
}

}  // namespace wh_web_compat

namespace std {
inline to_chars_result to_chars(char* first, char* last, float value) {
    return wh_web_compat::ShortestChars(first, last, value, "%.*g");
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return wh_web_compat::ShortestChars(first, last, value, "%.*g");
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format) {
    return wh_web_compat::ShortestChars(first, last, value, "%.*e");
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format) {
    return wh_web_compat::ShortestChars(first, last, value, "%.*e");
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return wh_web_compat::ParseChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return wh_web_compat::ParseChars(first, last, value);
}
}  // namespace std
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace wh_web_compat {
template <class F>
struct TransformAdaptor {
    F f;
};
struct TransformMaker {
    template <class F>
    constexpr TransformAdaptor<std::decay_t<F>> operator()(F&& f) const {
        return {std::forward<F>(f)};
    }
    template <class R, class F>
    constexpr auto operator()(R&& r, F&& f) const {
        return std::ranges::transform_view(std::views::all(std::forward<R>(r)), std::forward<F>(f));
    }
};
template <class R, class F>
constexpr auto operator|(R&& r, TransformAdaptor<F> a) {
    return std::ranges::transform_view(std::views::all(std::forward<R>(r)), std::move(a.f));
}
}  // namespace wh_web_compat
namespace std::views {
inline constexpr wh_web_compat::TransformMaker transform{};
}
#endif
#endif
