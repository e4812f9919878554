// The motif analyser's local extremes: profiles marked by hand, and profiles where the run-by-run
// search of equal heights marks exactly the points that the point-by-point search through the
// nearest different heights marked.
#include "analysis/spatial/LocalPeaks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <random>
#include <vector>

namespace rg::spatial_detail {
namespace {

// The search as it was: the nearest different height on each side kept for every point.
std::vector<char> PointByPointPeaks(const double* z, int n, double sign) {
    std::vector<char> marks(static_cast<std::size_t>(std::max(n, 0)), 0);
    if (n < 3) return marks;
    int first = -1, last = -1;
    for (int i = 1; i < n; ++i)
        if (z[i] != z[0]) { first = i; break; }
    for (int i = n - 2; i >= 0; --i)
        if (z[i] != z[n - 1]) { last = i; break; }
    if (first < 0 || last < 0 || first > last) return marks;
    auto y = [&](int i) { return sign * z[i]; };
    std::vector<int> left(static_cast<std::size_t>(n), -1), right(static_cast<std::size_t>(n), -1);
    for (int i = 1; i < n; ++i) left[i] = z[i] == z[i - 1] ? left[i - 1] : i - 1;
    for (int i = n - 2; i >= 0; --i) right[i] = z[i] == z[i + 1] ? right[i + 1] : i + 1;
    for (int i = first; i <= last; ++i) {
        if (i > 0 && i < n - 1) {
            if (y(i - 1) < y(i) && y(i) < y(i + 1)) continue;
            if (y(i - 1) > y(i) && y(i) > y(i + 1)) continue;
        }
        if (left[i] < 0 || right[i] < 0) continue;
        if (y(left[i]) < y(i) && y(right[i]) < y(i)) marks[i] = 1;
    }
    for (int i = 0; i < n;) {
        if (!marks[i]) { ++i; continue; }
        int j = i;
        while (j + 1 < n && marks[j + 1]) ++j;
        const int keep = (i + j) / 2;
        for (int k = i; k <= j; ++k) marks[k] = k == keep;
        i = j + 1;
    }
    return marks;
}

// The indices marked.
std::vector<int> Marked(const std::vector<char>& marks) {
    std::vector<int> at;
    for (std::size_t i = 0; i < marks.size(); ++i)
        if (marks[i]) at.push_back(static_cast<int>(i));
    return at;
}

// Profiles small enough to mark by hand: a plateau keeps its middle point (of an even one, the
// left of the two middle points), the flat start and end are no extremes, a strict rise is none.
TEST(LocalPeaks, APlateauKeepsItsMiddlePoint) {
    const struct {
        const char* what;
        std::vector<double> z;
        double sign;
        std::vector<int> marked;
    } cases[] = {
        {"one peak", {0, 1, 0}, 1.0, {1}},
        {"plateau of three", {0, 1, 1, 1, 0}, 1.0, {2}},
        {"plateau of four", {0, 1, 1, 1, 1, 0}, 1.0, {2}},
        {"plateau of five", {0, 3, 3, 3, 3, 3, 0}, 1.0, {3}},
        {"two plateaus", {0, 2, 2, 0, 3, 3, 3, 3, 3, 0}, 1.0, {1, 6}},
        {"valley plateau", {1, 0, 0, 0, 1}, -1.0, {2}},
        {"valleys between peaks", {0, 2, 2, 2, 1, 1, 1, 3, 0}, -1.0, {5}},
        {"flat start and end", {1, 1, 0, 2, 2, 2, 0, 0}, 1.0, {4}},
        {"strict rise", {0, 1, 2, 3}, 1.0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Marked(FindLocalPeaks(c.z.data(), static_cast<int>(c.z.size()), c.sign)), c.marked) << c.what;
}

TEST(LocalPeaks, RunByRunMarksWhatThePointByPointSearchMarked) {
    // Few distinct heights make plateaus and ties; NaN, infinities and both zeros break or join runs.
    const double inf = std::numeric_limits<double>::infinity();
    const double heights[] = {0.0, -0.0, 1.0, 1.0, 2.0, -1.0, 0.5, inf, -inf, std::nan("")};
    std::mt19937 random(20261216);
    for (int trial = 0; trial < 20000; ++trial) {
        const int n = trial < 19900 ? static_cast<int>(random() % 40) : 1000 + static_cast<int>(random() % 2000);
        // Some profiles take their heights from the first few values only: long plateaus.
        const std::size_t kinds = trial % 3 == 0 ? 3 : std::size(heights);
        std::vector<double> z(static_cast<std::size_t>(n));
        for (double& v : z) v = heights[random() % kinds];
        for (const double sign : {1.0, -1.0}) {
            const std::vector<char> expected = PointByPointPeaks(z.data(), n, sign);
            ASSERT_EQ(FindLocalPeaks(z.data(), n, sign), expected) << "trial " << trial << " sign " << sign;
        }
    }
}

TEST(LocalPeaks, SmoothProfileAsBefore) {
    std::vector<double> z(750000);
    for (std::size_t i = 0; i < z.size(); ++i)
        z[i] = std::round(1000.0 * (std::sin(i * 0.0007) + 0.3 * std::sin(i * 0.011))) / 1000.0;
    for (const double sign : {1.0, -1.0})
        EXPECT_EQ(FindLocalPeaks(z.data(), static_cast<int>(z.size()), sign),
                  PointByPointPeaks(z.data(), static_cast<int>(z.size()), sign));
}

} // namespace
} // namespace rg::spatial_detail
