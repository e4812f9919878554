#include "platform/core/FixedDecimals.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace rg {

namespace {

// Below this |value| × 10^6 stays under 2^52: the scaled value is a multiple of at most half a
// unit, so its integer part and fraction are exact and the rounding below sees every tie.
constexpr double kFastLimit = 4.0e9;
constexpr double kScale = 1.0e6;

char* SlowFixed6(char* out, double value) {
    const auto r = std::to_chars(out, out + kFixed6MaxChars, value, std::chars_format::fixed, 6);
    return r.ec == std::errc() ? r.ptr : out;
}

// Digits of v without leading zeros; at least one digit.
char* WriteUnsigned(char* out, std::uint64_t v) {
    char digits[20];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n > 0) *out++ = digits[--n];
    return out;
}

} // namespace

char* WriteFixed6(char* out, double value) {
    const double a = std::fabs(value);
    if (!(a < kFastLimit)) return SlowFixed6(out, value);  // large, infinite or not a number

    // The exact product a × 10^6 as p + e: 10^6 has 14 significant bits, so the halves of a
    // (Veltkamp's split) multiply without rounding, and their sum's rounding error is exact.
    const double c = 134217729.0 * a;  // 2^27 + 1
    const double high = c - (c - a);
    const double low = a - high;
    const double s1 = high * kScale;
    const double s2 = low * kScale;
    const double p = s1 + s2;  // the rounded product
    const double e = (s1 - p) + s2;
    // Round half to even on the exact value p + e. The fraction of p is a multiple of its ulp
    // (at most 1), so only a fraction of exactly one half can be moved across by e.
    const double whole = std::floor(p);
    const double fraction = p - whole;
    auto n = static_cast<std::uint64_t>(whole);
    if (fraction > 0.5 || (fraction == 0.5 && (e > 0.0 || (e == 0.0 && (n & 1) != 0)))) ++n;

    if (std::signbit(value)) *out++ = '-';
    out = WriteUnsigned(out, n / 1000000);
    *out++ = '.';
    std::uint64_t decimals = n % 1000000;
    for (int i = 5; i >= 0; --i) {
        out[i] = static_cast<char>('0' + decimals % 10);
        decimals /= 10;
    }
    return out + 6;
}

void AppendFixed6(std::string& text, double value) {
    char buffer[kFixed6MaxChars];
    text.append(buffer, WriteFixed6(buffer, value));
}

} // namespace rg
