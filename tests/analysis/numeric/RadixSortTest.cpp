#include "analysis/numeric/RadixSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace rg {
namespace {

struct SortCase {
    std::string name;
    std::vector<double> values;
};

std::vector<SortCase> Cases() {
    std::mt19937_64 rng(7);
    std::normal_distribution<double> normal(0.0, 2.0);
    std::vector<SortCase> cases;
    std::vector<double> v(100000);
    for (double& x : v) x = normal(rng);
    cases.push_back({"normal", v});
    for (double& x : v) x = std::round(normal(rng) * 1000.0) / 1000.0;  // heights in whole nanometres: many ties
    cases.push_back({"ties", v});
    for (double& x : v) x = std::ldexp(normal(rng), static_cast<int>(rng() % 2000) - 1000);  // every exponent
    v[10] = std::numeric_limits<double>::denorm_min();
    v[11] = -std::numeric_limits<double>::denorm_min();
    v[12] = std::numeric_limits<double>::max();
    v[13] = std::numeric_limits<double>::lowest();
    v[14] = std::numeric_limits<double>::infinity();
    v[15] = -std::numeric_limits<double>::infinity();
    v[16] = 0.0;
    cases.push_back({"exponents", v});
    cases.push_back({"constant", std::vector<double>(50000, -3.25)});
    std::vector<double> negativeZero(v.begin(), v.begin() + 30000);
    negativeZero[7] = -0.0;
    negativeZero[9000] = 0.0;
    cases.push_back({"negative_zero", negativeZero});
    cases.push_back({"short", std::vector<double>(v.begin(), v.begin() + 100)});
    // Values that differ only in their lowest 8·p bits, p = 1 … 6, so that the sort moves them in
    // few passes and in many, an odd and an even number of them (a digit that every key shares is
    // skipped).
    for (int p = 1; p <= 6; ++p) {
        std::vector<double> low(20000);
        for (double& x : low) {
            const std::uint64_t bits = 0x3FF8000000000000ULL | (rng() >> (64 - 8 * p));
            std::memcpy(&x, &bits, sizeof x);
        }
        cases.push_back({"moving_digits_" + std::to_string(p), low});
    }
    return cases;
}

// Bit for bit what std::sort gives, in both directions.
TEST(RadixSort, SameArrayAsStdSort) {
    LargeArray<std::uint64_t> scratch;
    for (const SortCase& c : Cases()) {
        for (const bool descending : {true, false}) {
            std::vector<double> expected = c.values, got = c.values;
            if (descending) std::sort(expected.begin(), expected.end(), std::greater<double>());
            else std::sort(expected.begin(), expected.end());
            if (descending) SortDescending(got.data(), static_cast<int>(got.size()), scratch);
            else SortAscending(got.data(), static_cast<int>(got.size()), scratch);
            EXPECT_EQ(std::memcmp(expected.data(), got.data(), sizeof(double) * got.size()), 0)
                    << c.name << (descending ? " descending" : " ascending");
        }
    }
}

// Sorted from where the values lie into another array, which leaves them as they were, or into
// the same array.
TEST(RadixSort, SortsIntoAnotherArray) {
    LargeArray<std::uint64_t> scratch;
    for (const SortCase& c : Cases()) {
        std::vector<double> expected = c.values;
        std::sort(expected.begin(), expected.end(), std::greater<double>());
        const int n = static_cast<int>(c.values.size());
        const std::vector<double> source = c.values;
        std::vector<double> out(c.values.size(), 7.0), same = c.values;
        SortDescendingInto(source.data(), out.data(), n, scratch);
        EXPECT_EQ(std::memcmp(expected.data(), out.data(), sizeof(double) * out.size()), 0) << c.name;
        EXPECT_EQ(std::memcmp(source.data(), c.values.data(), sizeof(double) * source.size()), 0) << c.name;
        std::vector<std::uint64_t> words(c.values.size());
        SortDescendingInto(same.data(), same.data(), n, words.data());
        EXPECT_EQ(std::memcmp(expected.data(), same.data(), sizeof(double) * same.size()), 0) << c.name;
    }
}

} // namespace
} // namespace rg
