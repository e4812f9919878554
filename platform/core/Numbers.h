#pragma once
// Numbers in files are read and written in the C locale whatever the environment. Formatting
// follows printf, with the exponent of %e and %g widened to at least three digits
// ("1.000000e+000") as in the files these formats come from.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace rg {

// The whole text (blanks around it allowed) must be one decimal number.
bool ParseDouble(std::string_view text, double& out);
bool ParseInt(std::string_view text, long long& out);
// C's atof in the C locale: leading blanks, the longest number prefix, 0.0 when there is none.
double AtoF(std::string_view text);
// C's atoi: leading blanks, sign, digits; 0 when there are none; clamped to the int range.
int AtoI(std::string_view text);

// Shortest text that reads back to the same double ("0.1", "1e-07").
std::string ShortestDouble(double value);

// "e+00" -> "e+000" for every exponent of two digits in a formatted number.
std::string WidenExponents(std::string text);

namespace detail {
struct FormatArg {
    enum class Kind { Signed, Unsigned, Double, Text, Pointer } kind;
    long long i = 0;
    unsigned long long u = 0;
    double d = 0.0;
    std::string_view s;
    const void* p = nullptr;
};
template <class T>
FormatArg MakeArg(const T& v) {
    FormatArg a{};
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
        a.kind = FormatArg::Kind::Text; a.s = std::string_view(v);
    } else if constexpr (std::is_array_v<T> && std::is_convertible_v<T, const char*>) {
        a.kind = FormatArg::Kind::Text; a.s = std::string_view(v);
    } else if constexpr (std::is_convertible_v<T, const char*>) {
        const char* text = v;
        a.kind = FormatArg::Kind::Text; a.s = text ? std::string_view(text) : std::string_view("(null)");
    } else if constexpr (std::is_floating_point_v<T>) {
        a.kind = FormatArg::Kind::Double; a.d = static_cast<double>(v);
    } else if constexpr (std::is_same_v<T, bool>) {
        a.kind = FormatArg::Kind::Signed; a.i = v ? 1 : 0;
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        if constexpr (std::is_signed_v<T> || std::is_enum_v<T>) { a.kind = FormatArg::Kind::Signed; a.i = static_cast<long long>(v); }
        else { a.kind = FormatArg::Kind::Unsigned; a.u = static_cast<unsigned long long>(v); a.i = static_cast<long long>(v); }
    } else if constexpr (std::is_pointer_v<T>) {
        a.kind = FormatArg::Kind::Pointer; a.p = v;
    } else {
        static_assert(sizeof(T) == 0, "unsupported argument for FormatC");
    }
    return a;
}
std::string FormatArgs(std::string_view format, const std::vector<FormatArg>& args);
} // namespace detail

// printf in the C locale with three-digit exponents; the arguments are checked by kind, and a
// conversion without an argument prints nothing rather than reading past the list.
template <class... A>
std::string FormatC(std::string_view format, const A&... args) {
    std::vector<detail::FormatArg> list;
    list.reserve(sizeof...(A));
    (list.push_back(detail::MakeArg(args)), ...);
    return detail::FormatArgs(format, list);
}

} // namespace rg
