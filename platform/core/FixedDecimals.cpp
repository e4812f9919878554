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

// "00" … "99", so that digits go out two at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void WritePair(char* out, unsigned v) { std::memcpy(out, kDigitPairs + 2 * v, 2); }

// Digits of v without leading zeros; at least one digit.
char* WriteUnsigned(char* out, std::uint64_t v) {
    if (v < 10) {
        *out = static_cast<char>('0' + v);
        return out + 1;
    }
    if (v < 100) {
        WritePair(out, static_cast<unsigned>(v));
        return out + 2;
    }
    char digits[20];
    int n = 20;
    while (v >= 100) {
        n -= 2;
        WritePair(digits + n, static_cast<unsigned>(v % 100));
        v /= 100;
    }
    if (v >= 10) {
        n -= 2;
        WritePair(digits + n, static_cast<unsigned>(v));
    } else {
        digits[--n] = static_cast<char>('0' + v);
    }
    std::memcpy(out, digits + n, static_cast<std::size_t>(20 - n));
    return out + (20 - n);
}

// Exactly six digits of v (below 10^6), with leading zeros.
void WriteSixDigits(char* out, unsigned v) {
    const unsigned high = v / 10000, rest = v % 10000;
    WritePair(out, high);
    WritePair(out + 2, rest / 100);
    WritePair(out + 4, rest % 100);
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
    // p is below 2^52 and not negative: the conversion truncates to its floor, exactly.
    auto n = static_cast<std::uint64_t>(p);
    const double fraction = p - static_cast<double>(n);
    // Without branches: the fraction and the sign of profile heights are as good as random.
    const bool up = (fraction > 0.5) | ((fraction == 0.5) & ((e > 0.0) | ((e == 0.0) & ((n & 1) != 0))));
    n += up ? 1 : 0;

    *out = '-';
    out += std::signbit(value) ? 1 : 0;
    out = WriteUnsigned(out, n / 1000000);
    *out++ = '.';
    WriteSixDigits(out, static_cast<unsigned>(n % 1000000));
    return out + 6;
}

void AppendFixed6(std::string& text, double value) {
    char buffer[kFixed6MaxChars];
    text.append(buffer, WriteFixed6(buffer, value));
}

} // namespace rg
