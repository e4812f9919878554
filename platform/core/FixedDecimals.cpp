#include "platform/core/FixedDecimals.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace rg {

namespace {

// Below this |value| × 10^6 stays under 2^51: its rounded product with 10^6 is a multiple of at
// most a quarter, and adding a half to it is exact.
constexpr double kFastLimit = 2.0e9;
// Below 2^44 the value × 10^6, rounded, fits 64 bits: biased exponents from this one on are left
// to to_chars, and so are infinities and NaNs.
constexpr unsigned kExactExponentEnd = 1023 + 44;
constexpr std::uint64_t kMantissaMask = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 52;
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// "00" … "99", so that digits go out two at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void WritePair(char* out, unsigned v) { std::memcpy(out, kDigitPairs + 2 * v, 2); }

// Digits of v without leading zeros; at least one digit.
char* WriteUnsigned(char* out, std::uint64_t v) {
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

// The eight digits of v (below 10^8, leading zeros kept) as the eight bytes of a word, the first
// digit in the lowest byte, without a division per digit: v splits into two halves of four
// digits in 32-bit lanes, each into two pairs in 16-bit lanes (x·10486 >> 20 is x / 100 below
// 10^4), each pair into its tens and ones in bytes (x·103 >> 10 is x / 10 below 100), all lanes
// by one multiplication at a time. Little-endian machines only.
std::uint64_t EightDigits(std::uint32_t v) {
    const std::uint32_t high = v / 10000;
    const std::uint64_t fours = high | (std::uint64_t{v - high * 10000} << 32);
    const std::uint64_t hundreds = ((fours * 10486) >> 20) & 0x0000007F0000007FULL;
    const std::uint64_t pairs = hundreds | ((fours - 100 * hundreds) << 16);
    const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000FULL;
    return (tens | ((pairs - 10 * tens) << 8)) | 0x3030303030303030ULL;
}

// The point and the six decimals of v (below 10^6); writes eight bytes.
char* WritePointAndSix(char* out, std::uint32_t v) {
    *out++ = '.';
    if constexpr (kLittleEndian) {
        const std::uint64_t digits = EightDigits(v) >> 16;
        std::memcpy(out, &digits, 8);
    } else {
        WritePair(out, v / 10000);
        WritePair(out + 2, v / 100 % 100);
        WritePair(out + 4, v % 100);
    }
    return out + 6;
}

// n (the value × 10^6, rounded) as digits with the point before the last six.
char* WriteScaled(char* out, std::uint64_t n) {
    if (kLittleEndian && n < 100000000) {
        // One or two digits before the point: the eight digits of n at once.
        const std::uint64_t digits = EightDigits(static_cast<std::uint32_t>(n));
        const unsigned single = n < 10000000 ? 1 : 0;
        const std::uint16_t whole = static_cast<std::uint16_t>((digits & 0xFFFF) >> (8 * single));
        std::memcpy(out, &whole, 2);
        out += 2 - single;
        *out = '.';
        const std::uint64_t decimals = digits >> 16;
        std::memcpy(out + 1, &decimals, 8);
        return out + 7;
    }
    const std::uint64_t whole = n / 1000000;
    out = WriteUnsigned(out, whole);
    return WritePointAndSix(out, static_cast<std::uint32_t>(n - whole * 1000000));
}

// Values that are large, infinite or not numbers, and those whose product with 10^6 rounds to an
// exact half, where that product cannot tell which way the exact one goes.
[[gnu::noinline]] char* RareFixed6(char* out, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const unsigned biased = static_cast<unsigned>(bits >> 52) & 0x7FF;
    if (biased >= kExactExponentEnd) {
        const auto r = std::to_chars(out, out + kFixed6MaxChars, value, std::chars_format::fixed, 6);
        return r.ec == std::errc() ? r.ptr : out;
    }
    // |value| = m·2^-k exactly (a zero or subnormal value comes out as 0 below whatever its m);
    // value × 10^6 = m·10^6 / 2^k, below 2^73 / 2^k. From k = 75 on that is under a quarter and
    // rounds to 0, so larger k are clamped there.
    const std::uint64_t m = (bits & kMantissaMask) | kHiddenBit;
    const unsigned k = std::min(1075u - biased, 75u);
    const unsigned __int128 scaled = static_cast<unsigned __int128>(m) * 1000000u;
    // Round half to even: add just under a half, and the last unit once more when the quotient
    // is odd, so that an exact half goes to the even neighbour.
    const std::uint64_t odd = static_cast<std::uint64_t>(scaled >> k) & 1;
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (k - 1);
    const std::uint64_t n = static_cast<std::uint64_t>((scaled + (half - 1) + odd) >> k);
    *out = '-';
    out += bits >> 63;
    return WriteScaled(out, n);
}

} // namespace

char* WriteFixed6(char* out, double value) {
    // The product p = |value| × 10^6 rounded differs from the exact one by at most half its ulp,
    // which is a quarter or less here, so both round to the same integer unless p lies exactly
    // half-way: p + 0.5 is exact and its integer part is p rounded, half-way cases aside, which
    // the exact path takes.
    const double a = std::fabs(value);
    if (!(a < kFastLimit)) return RareFixed6(out, value);
    const double t = a * 1.0e6 + 0.5;
    const auto n = static_cast<std::int64_t>(t);
    if (static_cast<double>(n) == t) return RareFixed6(out, value);
    *out = '-';
    out += std::signbit(value) ? 1 : 0;
    return WriteScaled(out, static_cast<std::uint64_t>(n));
}

void AppendFixed6(std::string& text, double value) {
    char buffer[kFixed6MaxChars];
    text.append(buffer, WriteFixed6(buffer, value));
}

} // namespace rg
