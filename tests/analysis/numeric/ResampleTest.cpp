/*
 * Checks ResampleEquallySpaced together with the search, interpolation, sort and line-fit helpers
 * it is built from. ResampleEquallySpaced sorts the (x, z) pairs in place, shifts the points along
 * the chord normal by a tip radius, rewrites x as an equal grid starting at 0, and interpolates
 * heights onto that grid into out. On refused input it returns 0, sets spacing to 0 and leaves out
 * untouched. ReferenceResample sorts and bisects for every grid point, and the fast path must
 * reproduce its result bit for bit. FractionalIndexFrom, which carries a cursor between calls,
 * must give what the bisecting FractionalIndexOf gives.
 */
#include "analysis/numeric/ArrayHelpers.h"
#include "analysis/numeric/Resample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace rg {
namespace {

TEST(Resample, ShuffledGridCarriesHeightsAndRebases) {
    std::mt19937 rng(7);
    const int n = 200;
    std::vector<double> x(n), z(n), out(n, -1.0);
    for (int i = 0; i < n; ++i) x[i] = 3.0 + 0.7 * i;
    std::shuffle(x.begin(), x.end(), rng);
    auto f = [](double t) { return 0.02 * t * t - 1.5 * t + 4.0; };
    for (int i = 0; i < n; ++i) z[i] = f(x[i]);
    double spacing = 0.0;
    // The arguments are count n, output capacity n, spacing as an output, and tip radius 0.
    ASSERT_EQ(ResampleEquallySpaced(x.data(), z.data(), out.data(), n, n, spacing, 0.0), n);
    EXPECT_NEAR(spacing, 0.7, 1e-12);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(out[i], f(3.0 + 0.7 * i), 1e-9) << i;
    // x is overwritten in place with the rebased grid, so the smallest position, 3.0, becomes 0.
    for (int j = 0; j < n; ++j) EXPECT_DOUBLE_EQ(x[j], j * spacing);
}

TEST(Resample, SlightlyIrregularQuadraticStaysClose) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> jitter(-1e-3, 1e-3);
    const int n = 300;
    std::vector<double> x(n), z(n), out(n);
    // The end points are kept exact, so the span is exactly 299 over 299 steps and the spacing
    // comes out as exactly 1.0.
    for (int i = 0; i < n; ++i) x[i] = (i == 0 || i == n - 1) ? i : i + jitter(rng);
    auto f = [](double t) { return 0.01 * t * t - t; };
    for (int i = 0; i < n; ++i) z[i] = f(x[i]);
    double spacing = 0.0;
    ASSERT_EQ(ResampleEquallySpaced(x.data(), z.data(), out.data(), n, n, spacing, 0.0), n);
    EXPECT_DOUBLE_EQ(spacing, 1.0);
    // The 1e-4 tolerance covers interpolating a quadratic from points that lie up to 1e-3 off the
    // grid.
    for (int i = 0; i < n; ++i) EXPECT_NEAR(out[i], f(i), 1e-4) << i;
}

TEST(Resample, ThreePointsWithoutRadius) {
    double x[] = {0, 1, 2}, z[] = {0, 1, 0}, out[3] = {};
    double spacing = 0.0;
    ASSERT_EQ(ResampleEquallySpaced(x, z, out, 3, 3, spacing, 0.0), 3);
    EXPECT_DOUBLE_EQ(spacing, 1.0);
    EXPECT_DOUBLE_EQ(out[0], 0.0);
    EXPECT_DOUBLE_EQ(out[1], 1.0);
    EXPECT_DOUBLE_EQ(out[2], 0.0);
}

TEST(Resample, DescendingInputComesOutAscendingWithHeights) {
    double x[] = {40, 30, 20, 10, 0}, z[] = {4, 3, 2, 1, 0}, out[5] = {};
    double spacing = 0.0;
    // A radius of -1 is expected to leave the heights unchanged here.
    ASSERT_EQ(ResampleEquallySpaced(x, z, out, 5, 5, spacing, -1.0), 5);
    EXPECT_DOUBLE_EQ(spacing, 10.0);
    for (int i = 0; i < 5; ++i) {
        // z is reordered in place along with x, so the pairs come out ascending.
        EXPECT_DOUBLE_EQ(z[i], i);
        EXPECT_DOUBLE_EQ(out[i], i);
    }
}

TEST(Resample, TipRadiusOnCircleReturnsToTrueSurface) {
    // A tip of radius r tracing a circle of radius R records the concentric circle R + r.
    const double R = 1000.0, r = 20.0;
    const int n = 401;
    std::vector<double> x(n), z(n), out(n);
    for (int i = 0; i < n; ++i) {
        // The angles run evenly from -0.3 to 0.3 rad over 401 points.
        const double a = -0.3 + 0.6 * i / (n - 1);
        x[i] = (R + r) * std::sin(a);
        z[i] = (R + r) * std::cos(a);
    }
    double spacing = 0.0;
    ASSERT_EQ(ResampleEquallySpaced(x.data(), z.data(), out.data(), n, n, spacing, r), n);
    // The first point moves along the normal of the chord 0 -> 1; the grid starts there.
    const double x0 = -(R + r) * std::sin(0.3), z0 = (R + r) * std::cos(0.3);
    const double a1 = -0.3 + 0.6 / (n - 1);
    // theta is the direction of the chord from point 0 to point 1.
    const double theta = std::atan2((R + r) * std::cos(a1) - z0, (R + r) * std::sin(a1) - x0);
    // The expected grid origin is the first point's x moved by r sin θ along that chord's normal.
    const double start = x0 + r * std::sin(theta);
    // Heights on the equal grid lie on the circle of radius R (to interpolation accuracy).
    for (int i = 5; i < n - 5; ++i) {
        const double gx = start + i * spacing;
        // The true surface is the circle of radius R, whose height at gx is √(R² − gx²).
        EXPECT_NEAR(out[i], std::sqrt(R * R - gx * gx), 1e-3) << i;
    }
}

TEST(Resample, LevelLineMovesDownByRadius) {
    double x[] = {0, 1, 2, 3}, z[] = {5, 5, 5, 5}, out[4] = {};
    double spacing = 0.0;
    // On a level line the normal is vertical, so every height drops by the full radius: 5 − 2 = 3.
    ASSERT_EQ(ResampleEquallySpaced(x, z, out, 4, 4, spacing, 2.0), 4);
    for (double h : out) EXPECT_NEAR(h, 3.0, 1e-12);
}

TEST(Resample, TwoPointsIgnoreTheRadius) {
    double x[] = {0, 2}, z[] = {1, 3}, out[2] = {};
    double spacing = 0.0;
    // With two points the radius of 5 has no effect, and the spacing is the whole span, 2.
    ASSERT_EQ(ResampleEquallySpaced(x, z, out, 2, 2, spacing, 5.0), 2);
    EXPECT_DOUBLE_EQ(out[0], 1.0);
    EXPECT_DOUBLE_EQ(out[1], 3.0);
    EXPECT_DOUBLE_EQ(spacing, 2.0);
}

TEST(Resample, SharpPeakWithLargeRadiusStaysMonotonic) {
    // Chords at ±8° with Δx 0.5 and r = 2 move neighbours past each other; the result must
    // still be taken from an ascending x list.
    const int n = 21;
    std::vector<double> x(n), z(n), out(n);
    for (int i = 0; i < n; ++i) {
        x[i] = 0.5 * i;
        // The slopes fall away at tan 8° on each side of the peak at i = 10.
        z[i] = -std::abs(i - 10) * 0.5 * std::tan(8.0 * 3.14159265358979 / 180.0);
    }
    double spacing = 0.0;
    ASSERT_EQ(ResampleEquallySpaced(x.data(), z.data(), out.data(), n, n, spacing, 2.0), n);
    // Only a positive spacing and finite heights are required here.
    EXPECT_GT(spacing, 0.0);
    for (double h : out) EXPECT_TRUE(std::isfinite(h));
}

TEST(Resample, RefusesBadInput) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { std::vector<double> x, z; int count, capacity; };
    // The cases are: no points, a single point, more points than capacity, NaN or infinity in x or
    // z, zero span, and a negative count.
    const Case cases[] = {
        {{}, {}, 0, 10},
        {{1}, {1}, 1, 10},
        {{0, 1, 2}, {0, 1, 2}, 3, 2},        // more points than the output holds
        {{0, nan, 2}, {0, 1, 2}, 3, 3},
        {{0, 1, 2}, {0, inf, 2}, 3, 3},
        {{0, 1, inf}, {0, 1, 2}, 3, 3},
        {{1, 1, 1}, {0, 1, 2}, 3, 3},        // no length in x
        {{0, 1}, {0, 1}, -1, 3},
    };
    for (const Case& c : cases) {
        std::vector<double> x = c.x, z = c.z;
        // Padding to 4 keeps data() valid even for empty cases, so the test can check that out
        // stays untouched.
        x.resize(4);
        z.resize(4);
        std::vector<double> out(4, 42.0);
        double spacing = 7.0;
        EXPECT_EQ(ResampleEquallySpaced(x.data(), z.data(), out.data(), c.count, c.capacity, spacing, 0.0), 0);
        // Refusal also resets spacing from its starting value of 7 to 0.
        EXPECT_EQ(spacing, 0.0);
        for (double v : out) EXPECT_EQ(v, 42.0);
    }
}

TEST(Interpolate, BranchesOfTheFourPointRule) {
    const double sq[] = {0, 1, 4, 9, 16, 25, 36, 49};  // i²: the cubic reproduces it
    // A four-point cubic reproduces i², so every t from 0.5 to 5.5 gives t² exactly, up to
    // rounding.
    for (double t = 0.5; t < 5.5; t += 0.07) EXPECT_NEAR(InterpolateAtIndex(sq, 8, t), t * t, 1e-9) << t;
    const double v[] = {0, 1, 4, 9, 16};
    EXPECT_NEAR(InterpolateAtIndex(v, 5, 0.6), 0.36, 1e-12);   // cubic around index 1
    // Past index 3 of 5 points, the line through the last interval is used: 16 + 7 · (3.2 − 4) =
    // 10.4.
    EXPECT_DOUBLE_EQ(InterpolateAtIndex(v, 5, 3.2), 16 + 7 * (3.2 - 4));  // last-interval line
    EXPECT_DOUBLE_EQ(InterpolateAtIndex(v, 5, 4.0), 16.0);
    // t = 0.3 lies in the first interval, where the segment 0 → 1 gives 0.3.
    EXPECT_DOUBLE_EQ(InterpolateAtIndex(v, 5, 0.3), 0.3);      // b = 0, linear
    // Negative t, fewer than two values, and NaN all give 0.
    EXPECT_DOUBLE_EQ(InterpolateAtIndex(v, 5, -2.0), 0.0);
    EXPECT_DOUBLE_EQ(InterpolateAtIndex(v, 1, 3.0), 0.0);
    EXPECT_DOUBLE_EQ(InterpolateAtIndex(v, 0, 3.0), 0.0);
    EXPECT_DOUBLE_EQ(InterpolateAtIndex(v, 5, std::numeric_limits<double>::quiet_NaN()), 0.0);
}

TEST(Search, NearestAndFractionalIndex) {
    const double a[] = {0, 10, 20, 30};
    int k = -1;
    // An empty array gives false and sets k to 0.
    EXPECT_FALSE(FindNearestIndex(a, 0, 5, k));
    EXPECT_EQ(k, 0);
    struct Case { double value; int nearest; double fractional; };
    // 5 sits halfway between 0 and 10 and goes to index 0, while 6 goes to 1; values outside the
    // array are clamped to the first or last index.
    const Case cases[] = {{-5, 0, 0}, {0, 0, 0}, {4, 0, 0.4}, {5, 0, 0.5}, {6, 1, 0.6},
                          {20, 2, 2}, {29, 3, 2.9}, {35, 3, 3}, {15, 1, 1.5}};
    for (const Case& c : cases) {
        ASSERT_TRUE(FindNearestIndex(a, 4, c.value, k));
        EXPECT_EQ(k, c.nearest) << c.value;
        EXPECT_DOUBLE_EQ(FractionalIndexOf(a, 4, c.value), c.fractional) << c.value;
    }
    // A single element gives index 0.
    EXPECT_EQ(FractionalIndexOf(a, 1, 5), 0.0);
    const double flat[] = {1, 1, 1};
    // Equal neighbours must not lead to a non-finite index.
    EXPECT_TRUE(std::isfinite(FractionalIndexOf(flat, 3, 1.5)));
}

TEST(Sort, RandomInputMatchesStdSortAndCarriesZ) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> d(-1e3, 1e3);
    for (int n : {2, 3, 17, 1000}) {
        std::vector<double> x(n), z(n);
        for (int i = 0; i < n; ++i) { x[i] = d(rng); z[i] = 2 * x[i] + 1; }
        std::vector<double> expect = x;
        std::sort(expect.begin(), expect.end());
        // The bounds are inclusive, 0 to n − 1.
        QuickSortPairs(x.data(), z.data(), 0, n - 1);
        EXPECT_EQ(x, expect);
        // Each z must still be 2x + 1 for its own x after the sort.
        for (int i = 0; i < n; ++i) EXPECT_EQ(z[i], 2 * x[i] + 1);
    }
}

// Orders that drive a middle-pivot quicksort deep or quadratic; 750,000 points as in a profile.
TEST(Sort, CraftedOrdersOfFullProfileSize) {
    const int n = 750000;
    std::vector<std::vector<double>> inputs(4, std::vector<double>(n));
    for (int i = 0; i < n; ++i) {
        inputs[0][i] = i;                                  // sorted
        // The values rise to the middle and then fall again.
        inputs[1][i] = i < n / 2 ? i : n - 1 - i;          // organ pipe
        inputs[2][i] = n - i;                              // descending
        inputs[3][i] = i % 2 ? i : n - i;                  // interleaved
    }
    // A "median-of-killer" style order for the middle pivot: each step's middle is the maximum.
    std::vector<double> killer(n);
    {
        std::vector<int> idx(n);
        for (int i = 0; i < n; ++i) idx[i] = i;
        // Each step gives the middle of the remaining prefix the largest value left, then moves
        // that slot to the prefix's end, so a middle pivot meets the maximum at every step.
        for (int len = n, v = n; len > 0; --len) {
            const int mid = (len - 1) / 2;
            killer[idx[mid]] = v--;
            std::swap(idx[mid], idx[len - 1]);
        }
    }
    inputs.push_back(killer);
    for (auto& x : inputs) {
        std::vector<double> z = x;
        QuickSortPairs(x.data(), z.data(), 0, n - 1);
        ASSERT_TRUE(std::is_sorted(x.begin(), x.end()));
        // z starts as a copy of x, so equality afterwards shows that the pairs moved together.
        EXPECT_EQ(x, z);
    }
}

TEST(ArrayHelpers, ReverseSwapFitDetrend) {
    double v[] = {1, 2, 3, 4, 5};
    ReverseArray(v, 5);
    EXPECT_EQ(v[0], 5);
    EXPECT_EQ(v[4], 1);
    // After the reversal v[0] is 5; swapping it with v[4] puts the 1 back in front.
    SwapDoubles(v, 0, 4);
    EXPECT_EQ(v[0], 1);
    double line[6];
    for (int i = 0; i < 6; ++i) line[i] = -0.75 * i + 3.5;
    double slope = 0, intercept = 0;
    ASSERT_TRUE(FitLineByIndex(line, 6, slope, intercept));
    EXPECT_NEAR(slope, -0.75, 1e-12);
    EXPECT_NEAR(intercept, 3.5, 1e-12);
    ASSERT_TRUE(DetrendByIndex(line, 6));
    for (double h : line) EXPECT_NEAR(h, 0.0, 1e-12);
    double one[] = {9};
    // One point cannot define a line, so the fit reports false and zeroes slope and intercept, and
    // detrending leaves the value as it was.
    EXPECT_FALSE(FitLineByIndex(one, 1, slope, intercept));
    EXPECT_EQ(slope, 0.0);
    EXPECT_EQ(intercept, 0.0);
    EXPECT_FALSE(DetrendByIndex(one, 1));
    EXPECT_EQ(one[0], 9.0);
}

// The resampler as first written: always sorted, every position found by bisection. The fast
// path (no sort for x already rising, a cursor that walks forward) must give the same bits.
int ReferenceResample(std::vector<double> x, std::vector<double> z, std::vector<double>& out, double& spacing) {
    const int count = static_cast<int>(x.size());
    const int n = count - 1;
    // x and z are copies, so the caller's arrays keep their order.
    QuickSortPairs(x.data(), z.data(), 0, n);
    // The spacing is the span divided by count − 1; `!(spacing > 0)` also catches NaN.
    spacing = (x[n] - x[0]) / n;
    if (!(spacing > 0.0)) return 0;  // no length
    const double x0 = x[0];
    for (double& v : x) v -= x0;
    out.assign(x.size(), 0.0);
    // The ends are copied exactly, and each interior point comes from bisection followed by
    // interpolation at i · spacing.
    out[0] = z[0];
    out[n] = z[n];
    for (int i = 1; i < n; ++i)
        out[i] = InterpolateAtIndex(z.data(), count, FractionalIndexOf(x.data(), count, i * spacing));
    return count;
}

TEST(Resample, SameBitsAsSortingAndBisectingEveryPoint) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> jitter(-0.4, 0.4), height(-3.0, 3.0);
    const auto layouts = {"even", "text", "jittered", "duplicates", "shuffled", "falling", "gaps"};
    for (const std::string layout : layouts) {
        for (int count : {2, 3, 5, 17, 1000, 20001}) {
            std::vector<double> x(static_cast<size_t>(count)), z(static_cast<size_t>(count));
            for (int i = 0; i < count; ++i) {
                double xi = i * 0.5;
                // to_string keeps six decimals, so i · 0.0005 rounded and scaled by 1000 gives
                // positions slightly off an exact grid, as values read from a file would be.
                if (layout == "text") xi = std::stod(std::to_string(i * 0.0005)) * 1000.0;  // mm from a file, in µm
                if (layout == "jittered") xi = i + jitter(rng);
                // Every three points share one x; with count 2 or 3 the span is 0, so both
                // resamplers return 0.
                if (layout == "duplicates") xi = (i / 3) * 0.25;
                if (layout == "falling") xi = -i * 0.125;
                // A jump of 100 after the middle leaves a long stretch with no points.
                if (layout == "gaps") xi = i * 0.5 + (i > count / 2 ? 100.0 : 0.0);
                x[static_cast<size_t>(i)] = xi;
                z[static_cast<size_t>(i)] = height(rng);
            }
            if (layout == "shuffled") std::shuffle(x.begin(), x.end(), rng);
            std::vector<double> expected;
            double expectedSpacing = 0.0;
            const int expectedCount = ReferenceResample(x, z, expected, expectedSpacing);
            std::vector<double> out(static_cast<size_t>(count));
            double spacing = 0.0;
            ASSERT_EQ(ResampleEquallySpaced(x.data(), z.data(), out.data(), count, count, spacing, 0.0), expectedCount);
            if (expectedCount == 0) continue;
            // memcmp compares bits, so even a last-digit difference fails.
            EXPECT_EQ(std::memcmp(&spacing, &expectedSpacing, sizeof spacing), 0) << layout << " " << count;
            EXPECT_EQ(std::memcmp(out.data(), expected.data(), out.size() * sizeof(double)), 0) << layout << " " << count;
        }
    }
}

TEST(Resample, CursorFindsWhatBisectionFinds) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> step(0, 3);
    std::vector<double> a(500);
    double v = 0.0;
    // Steps of 0 give repeated values, so the array rises but not strictly.
    for (double& e : a) e = v += step(rng) * 0.25;  // rising with repeats
    int cursor = 0;
    // The cursor carries over between calls while values rise from below the first element to
    // beyond the last.
    for (double value = -1.0; value <= a.back() + 1.0; value += 0.0625) {
        const double expected = FractionalIndexOf(a.data(), static_cast<int>(a.size()), value);
        EXPECT_EQ(FractionalIndexFrom(a.data(), static_cast<int>(a.size()), value, cursor), expected) << value;
    }
    // A value below the last one asked is still found.
    EXPECT_EQ(FractionalIndexFrom(a.data(), static_cast<int>(a.size()), 3.1, cursor),
              FractionalIndexOf(a.data(), static_cast<int>(a.size()), 3.1));
}

} // namespace
} // namespace rg
