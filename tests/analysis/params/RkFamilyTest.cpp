/*
 * Checks the Rk family: a piecewise-linear bearing curve with known core, peak and valley values,
 * shuffled raw heights that must give the same values, failures that must clear every field,
 * Gaussian noise, and the search helpers. ConstructedCurve lays the curve on the axis from
 * FillMaterialRatioAxis for ComputeRkFromCurve, while ComputeRkFamily sorts a copy of raw heights
 * itself, optionally in a reusable workspace. FindFlattestSecant is compared with
 * LiteralFlattestSecant, a plain per-start search built on FindNearestIndexInRange, over axes with
 * exact hits, half-steps, repeats, uneven steps and a backward step.
 */
#include "analysis/params/RkFamily.h"
#include "analysis/params/SortedHeights.h"

#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace rg {
namespace {

// Bearing curve with a core line 10 - 0.1 x from 10 % to 90 % (9 to 1 um), a peak ramp 19 -> 9
// over 0..10 % and a valley ramp 1 -> -9 over 90..100 %: upper core height 10, lower 0, Rk 10,
// Mr1 9 %, Mr2 91 % and Rpk = Rvk = 2 * 40.5 / 9 = 9 um.
double ConstructedCurveAt(double x) {
    // The pieces join continuously: at 10 % both give 9 and at 90 % both give 1.
    if (x < 10.0) return 19.0 - x;
    if (x <= 90.0) return 10.0 - 0.1 * x;
    return 1.0 - (x - 90.0);
}

struct Curve {
    std::vector<double> x, s;
};

Curve ConstructedCurve(int n) {
    Curve c;
    c.x.resize(n);
    c.s.resize(n);
    FillMaterialRatioAxis(n, c.x.data());
    for (int i = 0; i < n; ++i) c.s[i] = ConstructedCurveAt(c.x[i]);
    return c;
}

TEST(RkFamily, ConstructedBearingCurve) {
    const int n = 20000;
    const Curve c = ConstructedCurve(n);
    RkValues rk;
    ASSERT_TRUE(ComputeRkFromCurve(rk, c.x.data(), c.s.data(), n));
    EXPECT_NEAR(rk.upperCore, 10.0, 1e-9);
    EXPECT_NEAR(rk.lowerCore, 0.0, 1e-9);
    EXPECT_NEAR(rk.rk, 10.0, 1e-9);
    // The curve is sampled every 100/n = 0.005 %, so the ratios where it meets the core can only
    // be found to within one step.
    const double step = 100.0 / n;
    EXPECT_NEAR(rk.mr1, 9.0, step);
    EXPECT_NEAR(rk.mr2, 91.0, step);
    EXPECT_NEAR(rk.rpk, 9.0, 0.01);
    // The axis ends at 100 (n - 1) / n, so the valley area misses its last sliver.
    EXPECT_NEAR(rk.rvk, 9.0, 0.01);
}

TEST(RkFamily, FamilySortsAShuffledCopy) {
    const int n = 5000;
    const Curve c = ConstructedCurve(n);
    // The constructed heights fall with the ratio, so sorting the shuffled copy descending
    // rebuilds them exactly, which is why the results must match bit for bit.
    std::vector<double> shuffled = c.s;
    test::Shuffle(shuffled, 99);
    const std::vector<double> before = shuffled;
    RkValues fromCurve, fromFamily;
    ASSERT_TRUE(ComputeRkFromCurve(fromCurve, c.x.data(), c.s.data(), n));
    RkWorkspace work;
    ASSERT_TRUE(ComputeRkFamily(fromFamily, shuffled.data(), n, &work));
    EXPECT_EQ(shuffled, before);
    EXPECT_EQ(fromFamily.rk, fromCurve.rk);
    EXPECT_EQ(fromFamily.rpk, fromCurve.rpk);
    EXPECT_EQ(fromFamily.rvk, fromCurve.rvk);
    EXPECT_EQ(fromFamily.mr1, fromCurve.mr1);
    EXPECT_EQ(fromFamily.mr2, fromCurve.mr2);
    // The workspace is reused without changing the result.
    RkValues again;
    ASSERT_TRUE(ComputeRkFamily(again, shuffled.data(), n, &work));
    EXPECT_EQ(again.rk, fromCurve.rk);
}

// A failed computation must reset every field, not leave values from an earlier run.
void ExpectAllZero(const RkValues& v) {
    EXPECT_EQ(v.rk, 0.0);
    EXPECT_EQ(v.rpk, 0.0);
    EXPECT_EQ(v.rvk, 0.0);
    EXPECT_EQ(v.mr1, 0.0);
    EXPECT_EQ(v.mr2, 0.0);
    EXPECT_EQ(v.upperCore, 0.0);
    EXPECT_EQ(v.lowerCore, 0.0);
}

TEST(RkFamily, NotComputedCasesLeaveNoPartialValues) {
    RkValues v;
    const auto nine = test::Gaussian(9, 1.0, 1);
    // Nine points are too few for the computation.
    EXPECT_FALSE(ComputeRkFamily(v, nine.data(), 9));
    ExpectAllZero(v);
    // A triangle wave has a straight bearing curve: no height reaches the core line at 100 %.
    const auto triangle = test::Triangle(1.0, 200, 10);
    EXPECT_FALSE(ComputeRkFamily(v, triangle.data(), static_cast<int>(triangle.size())));
    ExpectAllZero(v);
    const std::vector<double> withNan = {1, 2, 3, 4, 5, std::nan(""), 7, 8, 9, 10, 11};
    EXPECT_FALSE(ComputeRkFamily(v, withNan.data(), 11));
    ExpectAllZero(v);
}

TEST(RkFamily, GaussianNoiseIsPlausible) {
    const auto z = test::Gaussian(100000, 1.0, 77);
    RkValues v;
    // For a normal distribution the peak and valley parts are mirror images, so Rpk and Rvk come
    // out nearly equal.
    ASSERT_TRUE(ComputeRkFamily(v, z.data(), static_cast<int>(z.size())));
    // For a normal distribution the core of the 40 % secant spans roughly 2.5 sigma.
    EXPECT_GT(v.rk, 2.0);
    EXPECT_LT(v.rk, 3.5);
    EXPECT_GT(v.mr1, 0.0);
    EXPECT_LT(v.mr1, v.mr2);
    EXPECT_LT(v.mr2, 100.0);
    EXPECT_NEAR(v.rpk, v.rvk, 0.1);
}

TEST(RkFamily, FindNearestIndexInRange) {
    const double a[] = {0.0, 10.0, 20.0};
    struct Case { double x; int index; bool ok; };
    // Ties go to the lower index (15 gives 1) and an exact interior hit counts, but an end value
    // or anything beyond fails and sets the index to that end.
    for (const Case c : {Case{14, 1, true}, Case{15, 1, true}, Case{16, 2, true}, Case{10, 1, true},
                         Case{20, 2, false}, Case{25, 2, false}, Case{0, 0, false}, Case{-1, 0, false}}) {
        SCOPED_TRACE(c.x);
        int index = -7;
        EXPECT_EQ(FindNearestIndexInRange(a, 3, c.x, index), c.ok);
        EXPECT_EQ(index, c.index);
    }
    int index = -7;
    // An empty array fails and sets the index to 0.
    EXPECT_FALSE(FindNearestIndexInRange(a, 0, 5.0, index));
    EXPECT_EQ(index, 0);
}

// The flattest 40 % secant as the plain search finds it: for every start the nearest ratio 40 %
// further on, by bisection.
bool LiteralFlattestSecant(const std::vector<double>& x, const std::vector<double>& s, int& start, int& end) {
    const int n = static_cast<int>(x.size());
    int idx = 0;
    // If the first start has no ratio 40 % further on, there is no secant at all.
    if (!FindNearestIndexInRange(x.data(), n, x[0] + 40.0, idx)) return false;
    double best = s[0] - s[idx];
    start = 0;
    end = idx;
    for (int i = 1; i < n; ++i) {
        // Once a start has no partner 40 % on, later starts on an ascending axis have none either,
        // so the scan stops.
        if (!FindNearestIndexInRange(x.data(), n, x[i] + 40.0, idx)) break;
        // The strict comparison keeps the first of equally flat secants, which equal drops test.
        if (s[i] - s[idx] < best) {
            best = s[i] - s[idx];
            start = i;
            end = idx;
        }
    }
    return true;
}

// Ratio axes with ends that hit a ratio exactly, fall halfway between two, repeat a ratio or
// run backwards, and curves with equal drops: the search finds the plain search's secant.
TEST(RkFamily, FlattestSecantIsThePlainSearchs) {
    struct Axis {
        const char* what;
        std::vector<double> x;
    };
    std::vector<Axis> axes;
    Axis uniform{"material-ratio axis", std::vector<double>(2001)};
    FillMaterialRatioAxis(2001, uniform.x.data());
    axes.push_back(uniform);
    Axis whole{"whole percents: exact hits", {}};
    for (int i = 0; i <= 100; ++i) whole.x.push_back(i);
    axes.push_back(whole);
    Axis halves{"ends halfway between ratios", {}};
    for (int i = 0; i < 40; ++i) halves.x.push_back(i + 0.5);
    for (int i = 40; i <= 100; ++i) halves.x.push_back(i);
    axes.push_back(halves);
    Axis repeated{"repeated ratios", {}};
    // Integer division repeats each ratio six times in steps of 5: 121 points from 0 to 100.
    for (int i = 0; i <= 120; ++i) repeated.x.push_back(i / 6 * 5.0);
    axes.push_back(repeated);
    Axis uneven{"uneven steps", {}};
    test::Xorshift noise(77);
    for (double r = 0.0; r <= 100.0; r += 0.2 + 0.6 * noise.Uniform()) uneven.x.push_back(r);
    axes.push_back(uneven);
    Axis backwards{"a step back", whole.x};
    // Swapping two neighbours makes the axis step back once, between 50 and 51.
    std::swap(backwards.x[50], backwards.x[51]);
    axes.push_back(backwards);
    enum class Heights { Constructed, EqualDrops, Random };
    for (const Axis& a : axes) {
        for (const Heights h : {Heights::Constructed, Heights::EqualDrops, Heights::Random}) {
            SCOPED_TRACE(std::string(a.what) + ", heights " + std::to_string(static_cast<int>(h)));
            const int n = static_cast<int>(a.x.size());
            std::vector<double> s(static_cast<std::size_t>(n));
            double level = 10.0;
            for (int i = 0; i < n; ++i) {
                if (h == Heights::Constructed) s[i] = ConstructedCurveAt(a.x[i]);
                else if (h == Heights::EqualDrops) s[i] = 10.0 - 0.5 * std::floor(i / 3.0);
                else s[i] = level -= noise.Uniform();  // descending, the flattest secant anywhere
            }
            int start = -1, end = -1, literalStart = -2, literalEnd = -2;
            const bool found = FindFlattestSecant(a.x.data(), s.data(), n, start, end);
            // Both searches must agree on whether a secant exists before their indices are
            // compared.
            ASSERT_EQ(found, LiteralFlattestSecant(a.x, s, literalStart, literalEnd));
            if (!found) continue;
            EXPECT_EQ(start, literalStart);
            EXPECT_EQ(end, literalEnd);
        }
    }
}

TEST(RkFamily, LeastSquaresLine) {
    const double x[] = {0, 1, 2, 3};
    const double y[] = {1, 3, 5, 7};
    double slope = -1, intercept = -1;
    // The points lie exactly on y = 2x + 1.
    ASSERT_TRUE(FitLeastSquaresLine(x, y, 4, slope, intercept));
    EXPECT_DOUBLE_EQ(slope, 2.0);
    EXPECT_DOUBLE_EQ(intercept, 1.0);
    slope = intercept = 42;
    // One point cannot fix a line: the fit fails and, unlike the Rk routines, leaves its outputs
    // as they were.
    EXPECT_FALSE(FitLeastSquaresLine(x, y, 1, slope, intercept));
    EXPECT_EQ(slope, 42);
    EXPECT_EQ(intercept, 42);
}

} // namespace
} // namespace rg
