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

} // namespace
} // namespace rg
