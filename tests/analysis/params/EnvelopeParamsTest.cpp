#include "analysis/params/EnvelopeParams.h"

#include "TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace rg {
namespace {

// Brute-force morphological closing with a disc of radius r (centres on the sample grid): the
// lowest centre height at every position, then the lowest reach of those discs at every point.
// Heights within 1e-9 of the profile are snapped onto it, as the envelope routine copies the
// profile's heights where the disc touches.
std::vector<double> BruteForceClosing(const double* z, int n, double spacing, double r) {
    std::vector<double> centre(n), e(n);
    const int w = static_cast<int>(r / spacing);
    for (int c = 0; c < n; ++c) {
        double h = -INFINITY;
        for (int k = std::max(0, c - w); k <= std::min(n - 1, c + w); ++k) {
            const double d = (k - c) * spacing;
            h = std::max(h, z[k] + std::sqrt(r * r - d * d));
        }
        centre[c] = h;
    }
    for (int k = 0; k < n; ++k) {
        double low = INFINITY;
        for (int c = std::max(0, k - w); c <= std::min(n - 1, k + w); ++c) {
            const double d = (k - c) * spacing;
            low = std::min(low, centre[c] - std::sqrt(r * r - d * d));
        }
        e[k] = std::fabs(low - z[k]) < 1e-9 ? z[k] : low;
    }
    return e;
}

// Brute-force opening, written directly (disc from below), for the negation symmetry.
std::vector<double> BruteForceOpening(const double* z, int n, double spacing, double r) {
    std::vector<double> centre(n), e(n);
    const int w = static_cast<int>(r / spacing);
    for (int c = 0; c < n; ++c) {
        double h = INFINITY;
        for (int k = std::max(0, c - w); k <= std::min(n - 1, c + w); ++k) {
            const double d = (k - c) * spacing;
            h = std::min(h, z[k] - std::sqrt(r * r - d * d));
        }
        centre[c] = h;
    }
    for (int k = 0; k < n; ++k) {
        double high = -INFINITY;
        for (int c = std::max(0, k - w); c <= std::min(n - 1, k + w); ++c) {
            const double d = (k - c) * spacing;
            high = std::max(high, centre[c] + std::sqrt(r * r - d * d));
        }
        e[k] = std::fabs(high - z[k]) < 1e-9 ? z[k] : high;
    }
    return e;
}

EnvelopeBuilder BruteForceBuilder(int* calls) {
    return [calls](const double* z, double* e, double spacing, int n, double r) {
        ++*calls;
        const auto closing = BruteForceClosing(z, n, spacing, r);
        std::copy(closing.begin(), closing.end(), e);
        return true;
    };
}

// A triangle wave with tips every 100 um (spacing 1 um, amplitude 1 um) under a disc of 2000 um:
// the disc rests on the tips only (its slope there, 0.025, is below the flanks' 0.04), so the
// envelope between two tips is the arc through them.
constexpr int kPeriod = 100;
constexpr int kPeriods = 8;
constexpr double kAmplitude = 1.0;
constexpr double kRadius = 2000.0;

std::vector<double> Tips(double sign) {
    std::vector<double> z(kPeriod * kPeriods + 1);
    for (size_t i = 0; i < z.size(); ++i) z[i] = -sign * test::TriangleAt(kAmplitude, kPeriod, i + 0.0);
    return z;  // sign +1: tips up at 0, 100, ...; sign -1: tips down
}

double ArcGap(int i) {
    // Gap under the arc through the tips around point i.
    const double half = kPeriod / 2.0;
    const double xc = std::floor(i / double(kPeriod)) * kPeriod + half;
    const double zc = kAmplitude + std::sqrt(kRadius * kRadius - half * half);
    const double arc = zc - std::sqrt(kRadius * kRadius - (i - xc) * (i - xc));
    return arc + test::TriangleAt(kAmplitude, kPeriod, i + 0.0);
}

TEST(EnvelopeParams, VoidsUnderTheClosingOfSharpTips) {
    const auto z = Tips(+1);
    const int n = static_cast<int>(z.size());
    std::vector<double> e(n);
    int calls = 0;
    ASSERT_TRUE(EnsureClosingEnvelope(z.data(), e.data(), n, 1.0, kRadius, false, BruteForceBuilder(&calls)));
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(e[i] - z[i], (i % kPeriod == 0) ? 0.0 : ArcGap(i), 1e-9) << i;
        EXPECT_GE(e[i] - z[i], 0.0);
        if (i % kPeriod == 0) {
            EXPECT_EQ(e[i], z[i]);
        }
    }

    const double deepest = ArcGap(kPeriod / 2);
    double meanGap = 0.0, voidGapSum = 0.0;
    for (int i = 0; i < n; ++i) meanGap += (i % kPeriod == 0) ? 0.0 : ArcGap(i);
    meanGap /= n;
    for (int i = 1; i < kPeriod; ++i) voidGapSum += ArcGap(i);
    // Every tip but the last starts a void; the one at point 0 is never accepted.
    const double share = (kPeriods - 1.0) / kPeriods;
    const double width = (kPeriod + 1) * 1.0;
    const double area = voidGapSum / (kPeriod + 1) * kPeriod * 1.0;

    double v;
    ASSERT_TRUE(ParamMeanVoidDepth(z.data(), e.data(), n, v));
    EXPECT_NEAR(v, meanGap, 1e-9);
    ASSERT_TRUE(ParamMaxVoidDepth(z.data(), e.data(), n, v));
    EXPECT_NEAR(v, deepest, 1e-9);
    ASSERT_TRUE(ParamMaxVoidDepthLocation(z.data(), e.data(), n, 1.0, v));
    EXPECT_DOUBLE_EQ(v, 0.05);
    ASSERT_TRUE(ParamVoidCount(z.data(), e.data(), n, 1.0, v));
    EXPECT_DOUBLE_EQ(v, kPeriods / (n * 1.0 * 0.0001));
    ASSERT_TRUE(ParamMeanVoidMaxDepth(z.data(), e.data(), n, v));
    EXPECT_NEAR(v, share * deepest, 1e-9);
    ASSERT_TRUE(ParamMeanVoidWidth(z.data(), e.data(), n, 1.0, v));
    EXPECT_NEAR(v, share * width * 0.001, 1e-12);
    ASSERT_TRUE(ParamMeanVoidAspect(z.data(), e.data(), n, 1.0, v));
    EXPECT_NEAR(v, share * deepest / width, 1e-9);
    ASSERT_TRUE(ParamMeanVoidArea(z.data(), e.data(), n, 1.0, v));
    EXPECT_NEAR(v, share * area * 1e-6, 1e-12);

    // A valid envelope is reused, not rebuilt.
    EXPECT_TRUE(EnsureClosingEnvelope(z.data(), e.data(), n, 1.0, kRadius, true, BruteForceBuilder(&calls)));
    EXPECT_EQ(calls, 1);
}

TEST(EnvelopeParams, ConvexitiesOverTheOpening) {
    const auto z = Tips(-1);
    const int n = static_cast<int>(z.size());
    std::vector<double> e(n), scratch(n);
    const std::vector<double> before = z;
    int calls = 0;
    ASSERT_TRUE(EnsureOpeningEnvelope(z.data(), e.data(), scratch.data(), n, 1.0, kRadius, false,
                                      BruteForceBuilder(&calls)));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(z, before);
    const auto direct = BruteForceOpening(z.data(), n, 1.0, kRadius);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(e[i], direct[i], 1e-9) << i;

    const double tallest = ArcGap(kPeriod / 2);
    double v;
    ASSERT_TRUE(ParamMaxConvexity(z.data(), e.data(), n, v));
    EXPECT_NEAR(v, tallest, 1e-9);
    ASSERT_TRUE(ParamMaxConvexityLocation(z.data(), e.data(), n, 1.0, v));
    EXPECT_DOUBLE_EQ(v, 0.05);
    // Features may start at point 0 and are averaged over the accepted ones: all equal here.
    ASSERT_TRUE(ParamMeanConvexityHeight(z.data(), e.data(), n, v));
    EXPECT_NEAR(v, tallest, 1e-9);
}

TEST(EnvelopeParams, VoidStartAndAcceptRules) {
    // Envelope 0; voids 0..3 (starts at the first point), 3..5 (three points), 5..9 (accepted:
    // depth 3, 5 points, gap sum 5) and one from 10 that never ends. Spacing 2 um.
    const std::vector<double> z = {0, -1, -1, 0, -2, 0, -1, -3, -1, 0, 0, -1, -1};
    const std::vector<double> e(z.size(), 0.0);
    const int n = static_cast<int>(z.size());
    const double s = 2.0;
    struct Case { const char* name; bool (*run)(const double*, const double*, int, double, double&); double value; };
    const Case cases[] = {
        {"Wvdas", ParamMeanVoidAspect, (3.0 / (5 * s)) / 4},
        {"Wvdmp", ParamMeanVoidWidth, 5 * s / 4 * 0.001},
        {"Wvda", ParamMeanVoidArea, (5.0 / 5 * 4 * s) / 4 * 1e-6},
        {"Wvdc", ParamVoidCount, 4 / (n * s * 0.0001)},
        {"Wvddl", ParamMaxVoidDepthLocation, 7 * s * 0.001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double v;
        ASSERT_TRUE(c.run(z.data(), e.data(), n, s, v));
        EXPECT_NEAR(v, c.value, 1e-15);
    }
    double v;
    ASSERT_TRUE(ParamMeanVoidMaxDepth(z.data(), e.data(), n, v));
    EXPECT_DOUBLE_EQ(v, 3.0 / 4);
    ASSERT_TRUE(ParamMaxVoidDepth(z.data(), e.data(), n, v));
    EXPECT_EQ(v, 3.0);
    ASSERT_TRUE(ParamMeanVoidDepth(z.data(), e.data(), n, v));
    EXPECT_DOUBLE_EQ(v, 11.0 / 13);
}

TEST(EnvelopeParams, ProfileThatIsItsOwnEnvelope) {
    // A convex arc of curvature radius 5000 um under a disc of 1000 um: the disc touches it
    // everywhere, so the closing envelope is the profile itself.
    const int n = 401;
    std::vector<double> z(n);
    for (int i = 0; i < n; ++i) z[i] = -(i - 200.0) * (i - 200.0) / (2.0 * 5000.0);
    const std::vector<double> e = z;
    double v;
    ASSERT_TRUE(ParamMeanVoidDepth(z.data(), e.data(), n, v));
    EXPECT_EQ(v, 0.0);
    ASSERT_TRUE(ParamMaxVoidDepth(z.data(), e.data(), n, v));
    EXPECT_EQ(v, 0.0);
    ASSERT_TRUE(ParamMaxVoidDepthLocation(z.data(), e.data(), n, 1.0, v));
    EXPECT_EQ(v, 0.0);
    ASSERT_TRUE(ParamVoidCount(z.data(), e.data(), n, 1.0, v));
    EXPECT_EQ(v, 0.0);
    EXPECT_FALSE(ParamMeanVoidAspect(z.data(), e.data(), n, 1.0, v));
    EXPECT_FALSE(ParamMeanVoidMaxDepth(z.data(), e.data(), n, v));
    EXPECT_FALSE(ParamMeanVoidWidth(z.data(), e.data(), n, 1.0, v));
    EXPECT_FALSE(ParamMeanVoidArea(z.data(), e.data(), n, 1.0, v));
    EXPECT_FALSE(ParamMeanConvexityHeight(z.data(), e.data(), n, v));
}

TEST(EnvelopeParams, ShortOrMissingInputs) {
    const double z[2] = {0.0, 1.0};
    double e[2];
    double scratch[2];
    int calls = 0;
    EXPECT_FALSE(EnsureClosingEnvelope(z, e, 2, 1.0, 10.0, false, BruteForceBuilder(&calls)));
    EXPECT_FALSE(EnsureOpeningEnvelope(z, e, scratch, 2, 1.0, 10.0, false, BruteForceBuilder(&calls)));
    EXPECT_EQ(calls, 0);
    const double z3[3] = {0.0, 1.0, 0.0};
    double e3[3];
    EXPECT_FALSE(EnsureClosingEnvelope(z3, e3, 3, 1.0, 10.0, false, EnvelopeBuilder{}));
    EXPECT_FALSE(EnsureOpeningEnvelope(z3, e3, nullptr, 3, 1.0, 10.0, false, BruteForceBuilder(&calls)));
    double v = 4;
    EXPECT_FALSE(ParamMeanVoidDepth(z, z, 0, v));
    EXPECT_EQ(v, 0.0);
    EXPECT_FALSE(ParamMaxConvexity(z, z, 0, v));
    EXPECT_FALSE(ParamMeanVoidAspect(z, z, 1, 1.0, v));
    EXPECT_FALSE(ParamVoidCount(z, z, 2, 0.0, v));
}

} // namespace
} // namespace rg
