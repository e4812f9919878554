#include "platform/core/FixedDecimals.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace rg {
namespace {

std::string Reference(double v) {
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6);
    return std::string(buffer, r.ptr);
}

std::string Fast(double v) {
    std::string s;
    AppendFixed6(s, v);
    return s;
}

// The text of std::to_chars to the last digit: random values of every magnitude the fast path
// takes and beyond, exact halves (t / 128 × 10^6 ends in .5 for odd t) and their neighbours,
// the decimal boundaries, signed zeros and the values it leaves to to_chars.
TEST(FixedDecimals, SameTextAsToChars) {
    std::vector<double> values = {0.0, -0.0, 1e-9, -1e-9, 5e-7, -5e-7, 4.9999999999e-7, 0.9999995, 999.9999995,
                                  0.0078125, -0.0078125, 3.999999e9, 4.0e9, 4.5e9, 1e300, -1e300,
                                  std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    for (int t = -3000; t <= 3000; ++t) {
        const double tie = t / 128.0;
        values.insert(values.end(), {tie, std::nextafter(tie, 1e9), std::nextafter(tie, -1e9)});
        const double decimal = t * 1e-6;  // the nearest doubles to the six-decimal values themselves
        values.insert(values.end(), {decimal, decimal + 5e-7, decimal - 5e-7});
    }
    for (double big = 1024.5 / 128.0; big < 3.9e9; big *= 7.0) values.push_back(big);
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-40, 34);
    for (int i = 0; i < 300000; ++i) values.push_back(std::ldexp(mantissa(rng), exponent(rng)));
    for (const double v : values) ASSERT_EQ(Fast(v), Reference(v)) << v;
}

// The text of printf's "%.6f", byte for byte, on millions of values: any bit pattern at all (every
// exponent, subnormals, infinities and NaNs of either sign), values of the magnitudes of profile
// files, the exact halves (odd multiples of 1/128, the only doubles whose six-decimal rounding is a
// tie) of every size the integer path takes with their neighbours, and the doubles nearest to the
// halves between six-decimal values, which are not ties but lie within an ulp or two of one.
TEST(FixedDecimals, SameBytesAsPrintf) {
    std::mt19937_64 rng(67);
    long long checked = 0;
    const auto check = [&checked](double v) {
        char expected[400], got[kFixed6MaxChars];
        const int length = std::snprintf(expected, sizeof expected, "%.6f", v);
        char* end = WriteFixed6(got, v);
        ++checked;
        if (end - got != length || std::memcmp(got, expected, static_cast<std::size_t>(length)) != 0) {
            ADD_FAILURE() << "printf gives " << expected << ", the writer " << std::string(got, static_cast<std::size_t>(end - got));
            return false;
        }
        return true;
    };
    const auto checkWithNeighbours = [&check](double v) {
        return check(v) && check(std::nextafter(v, HUGE_VAL)) && check(std::nextafter(v, -HUGE_VAL)) &&
               check(-v);
    };
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t bits = rng();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (!check(v)) return;
    }
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-30, 50);
    for (int i = 0; i < 1600000; ++i)
        if (!check(std::ldexp(mantissa(rng), exponent(rng)))) return;
    std::uniform_int_distribution<int> tieBits(1, 50);
    for (int i = 0; i < 500000; ++i) {
        const int b = tieBits(rng);
        const std::uint64_t odd = (rng() >> (64 - b)) | 1;
        if (!checkWithNeighbours(std::ldexp(static_cast<double>(odd), -7))) return;
    }
    std::uniform_int_distribution<int> decimalBits(1, 44);
    for (int i = 0; i < 500000; ++i) {
        const std::uint64_t micro = rng() >> (64 - decimalBits(rng));
        if (!checkWithNeighbours((static_cast<double>(micro) + 0.5) / 1e6)) return;
    }
    EXPECT_EQ(checked, 5800000);
}

TEST(FixedDecimals, WritesAtTheGivenPlace) {
    char buffer[kFixed6MaxChars + 2] = "";
    buffer[0] = '[';
    char* end = WriteFixed6(buffer + 1, -12.5);
    *end = ']';
    EXPECT_EQ(std::string(buffer, end + 1), "[-12.500000]");
}

} // namespace
} // namespace rg
