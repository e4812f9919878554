#include "analysis/kernels/GaussianFilter.h"
#include "analysis/kernels/KernelWorkspace.h"

#include "KernelTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace rg {
namespace {

// ISO 16610-21 weighting function: transmission exp(−π(α·λc/λ)²), α = √(ln 2 / π).
double IsoGaussianTransmission(double lambda, double lambdaC) {
    const double alpha = std::sqrt(std::log(2.0) / std::numbers::pi);
    const double t = alpha * lambdaC / lambda;
    return std::exp(-std::numbers::pi * t * t);
}

TEST(GaussianFilter, RefusesCutoffsShorterThanThreePoints) {
    std::vector<double> in(100, 0.0), out(100);
    int f = 0, l = 0, c = 0;
    EXPECT_FALSE(GaussianFilterFFT(in.data(), out.data(), 1.0, 100, 0.0025, f, l, c));  // 0.000833 mm < 0.001 mm
    EXPECT_TRUE(GaussianFilterFFT(in.data(), out.data(), 1.0, 100, 0.003, f, l, c));    // equality accepted
    EXPECT_FALSE(GaussianFilterFFT(in.data(), out.data(), 1.0, 4, 0.8, f, l, c));       // below 5 points
}

// Sines with whole periods over the record (the filter treats the profile as periodic), at 0.5 µm
// spacing over about 2 mm, λc = 0.25 mm; an even length (real transform) and an odd one.
class GaussianTransmission : public ::testing::TestWithParam<int> {};

TEST_P(GaussianTransmission, FollowsTheGaussianWeightingFunction) {
    const int n = GetParam();
    const double spacing = 0.5, lambdaC = 0.25;
    for (int periods : {1, 2, 4, 6, 8, 12, 16, 24}) {
        const double lambdaMM = n * spacing / 1000.0 / periods;
        std::vector<double> in(n), out(n);
        for (int i = 0; i < n; ++i) in[i] = 1.0 + 3.0 * std::sin(2.0 * std::numbers::pi * periods * i / n + 0.4);
        int f = -1, l = -1, c = -1;
        ASSERT_TRUE(GaussianFilterFFT(in.data(), out.data(), spacing, n, lambdaC, f, l, c));
        EXPECT_EQ(0, f);
        EXPECT_EQ(n - 1, l);
        EXPECT_EQ(n, c);
        const double measured = test::FittedAmplitude(out, 0, n - 1, static_cast<double>(n) / periods) / 3.0;
        EXPECT_NEAR(IsoGaussianTransmission(lambdaMM, lambdaC), measured, 1e-12) << "λ/λc = " << lambdaMM / lambdaC;
        if (n == 4000 && periods == 8) {
            EXPECT_NEAR(0.5, measured, 1e-12);  // λ = λc
        }
        double mean = 0.0;
        for (double v : out) mean += v;
        EXPECT_NEAR(1.0, mean / n, 1e-12);  // the mean passes unchanged
    }
}

INSTANTIATE_TEST_SUITE_P(EvenAndOdd, GaussianTransmission, ::testing::Values(4000, 4005));

// The weight of a wavelength far below the cutoff is the zero the exponential gives there, and
// every other weight is the exponential's own value, bit for bit.
TEST(GaussianFilter, TransmissionIsTheExponentialsValueUpToAndPastItsUnderflow) {
    const double lambdaC = 0.8;
    for (double ratio = 0.0; ratio < 60.0; ratio += 0.0137) {
        const double lambda = lambdaC / ratio;
        const double r = lambdaC / lambda;
        const double expected = std::exp(-std::numbers::ln2 * r * r);
        EXPECT_EQ(GaussianMeanLineTransmission(lambda, lambdaC), expected) << ratio;
    }
    EXPECT_EQ(GaussianMeanLineTransmission(1e-9, lambdaC), 0.0);
    EXPECT_EQ(GaussianMeanLineTransmission(0.0, lambdaC), 0.0);
    EXPECT_EQ(GaussianMeanLineTransmission(1e300, lambdaC), 1.0);
    EXPECT_TRUE(std::isnan(GaussianMeanLineTransmission(std::nan(""), lambdaC)));
}

TEST(GaussianFilter, ShortenedLengthLeavesTheTailUnwritten) {
    const int count = 1009;
    std::vector<double> in = test::RandomVector(count, 3u), out(count, 777.0);
    int f = -1, l = -1, c = -1;
    ASSERT_TRUE(GaussianFilterFFT(in.data(), out.data(), 1.0, count, 0.08, f, l, c));
    EXPECT_EQ(0, f);
    EXPECT_EQ(1007, l);
    EXPECT_EQ(1008, c);
    EXPECT_EQ(777.0, out[1008]);
}

// The mean line written over its own input is the one written elsewhere, for the real transform
// of an even length and the complex one of an odd length.
TEST(GaussianFilter, MayWriteOverItsInput) {
    for (const int count : {2000, 2001}) {
        const std::vector<double> in = test::RandomVector(count, 5u);
        std::vector<double> out(count), inPlace = in;
        int f = 0, l = 0, c = 0, f2 = 0, l2 = 0, c2 = 0;
        ASSERT_TRUE(GaussianFilterFFT(in.data(), out.data(), 1.0, count, 0.05, f, l, c));
        ASSERT_TRUE(GaussianFilterFFT(inPlace.data(), inPlace.data(), 1.0, count, 0.05, f2, l2, c2));
        EXPECT_EQ(out, inPlace) << count;
        EXPECT_EQ(c, c2);
    }
}

// A plateau with a long waviness and deep narrow valleys (ISO 13565-1 profile).
std::vector<double> PlateauWithValleys(int n, std::vector<double>* plateau) {
    std::vector<double> z(n), p(n);
    for (int i = 0; i < n; ++i) p[i] = 0.3 * std::sin(2.0 * std::numbers::pi * i / 1500.0);
    z = p;
    for (int v = 150; v < n; v += 400)
        for (int k = -6; k <= 6; ++k) z[v + k] -= 8.0 * (1.0 - std::abs(k) / 7.0);
    if (plateau) *plateau = p;
    return z;
}

// A job hands its work arrays back between passes: the next filter maps them afresh, keeps the
// plan it built, and gives the same line to the last bit, in a real and a complex transform.
TEST(GaussianFilter, GivesTheSameLineAfterItsWorkArraysWereHandedBack) {
    for (const int n : {4000, 4005}) {
        std::vector<double> in(n), before(n), after(n);
        for (int i = 0; i < n; ++i) in[i] = std::sin(0.013 * i) + 0.3 * std::cos(0.41 * i) + 1e-3 * (i % 7);
        KernelWorkspace ws;
        int f = 0, l = 0, c = 0;
        ASSERT_TRUE(GaussianFilterFFT(in.data(), before.data(), 0.5, n, 0.25, f, l, c, &ws));
        const RealFftPlan* realPlan = n % 2 == 0 ? ws.RealPlan(n) : nullptr;
        const FftPlan* plan = n % 2 == 0 ? nullptr : ws.Plan(n);
        ws.ReleaseWorkArrays();
        ASSERT_TRUE(GaussianFilterFFT(in.data(), after.data(), 0.5, n, 0.25, f, l, c, &ws));
        EXPECT_EQ(before, after) << n;
        if (realPlan) {
            EXPECT_EQ(realPlan, ws.RealPlan(n));
        } else {
            EXPECT_EQ(plan, ws.Plan(n));
        }
    }
}

TEST(ValleySuppressedFilter, MeanLineStaysOnThePlateauAndTrimsOneCutoff) {
    const int n = 6000;
    const double spacing = 1.0, lambdaC = 0.25;
    std::vector<double> plateau;
    const auto z = PlateauWithValleys(n, &plateau);
    std::vector<double> twoPass(n, 0.0), plain(n), plateauLine(n);
    int f = 0, l = 0, c = 0;
    ASSERT_TRUE(ValleySuppressedFilter(z.data(), twoPass.data(), spacing, n, lambdaC, f, l, c));
    EXPECT_EQ(250, f);
    EXPECT_EQ(n - 251, l);
    EXPECT_EQ(n - 500, c);
    int pf = 0, pl = 0, pc = 0;
    ASSERT_TRUE(GaussianFilterFFT(z.data(), plain.data(), spacing, n, lambdaC, pf, pl, pc));
    ASSERT_TRUE(GaussianFilterFFT(plateau.data(), plateauLine.data(), spacing, n, lambdaC, pf, pl, pc));

    // The plain mean line is pulled far down by the valleys; the two-pass one follows the plateau's
    // own mean line up to the shift that gives the roughness zero mean.
    double plainDip = 0.0, twoPassSpread = 0.0, offsetMin = 1e9, offsetMax = -1e9;
    for (int i = f; i <= l; ++i) {
        plainDip = std::max(plainDip, plateauLine[i] - plain[i]);
        const double offset = twoPass[i] - plateauLine[i];
        offsetMin = std::min(offsetMin, offset);
        offsetMax = std::max(offsetMax, offset);
    }
    twoPassSpread = offsetMax - offsetMin;
    EXPECT_GT(plainDip, 0.15);
    EXPECT_LT(twoPassSpread, 0.15 * plainDip);  // the first pass still sits a little low
    // input − mean line has zero mean over the valid stretch.
    double sum = 0.0;
    for (int i = f; i <= l; ++i) sum += z[i] - twoPass[i];
    EXPECT_NEAR(0.0, sum / c, 1e-12);
}

TEST(ValleySuppressedFilter, TrimsFromTheAcceptedLengthAndRefusesWhenNothingIsLeft) {
    // 1009 points → 1008 are filtered: the stretch ends one cutoff before point 1007.
    const auto z = test::RandomVector(1009, 8u);
    std::vector<double> out(1009, 0.0);
    int f = 0, l = 0, c = 0;
    ASSERT_TRUE(ValleySuppressedFilter(z.data(), out.data(), 1.0, 1009, 0.08, f, l, c));
    EXPECT_EQ(80, f);
    EXPECT_EQ(1008 - 80 - 1, l);
    EXPECT_EQ(1008 - 160, c);
    // A profile shorter than two cutoffs has no valid stretch.
    EXPECT_FALSE(ValleySuppressedFilter(z.data(), out.data(), 1.0, 160, 0.08, f, l, c));
    EXPECT_TRUE(ValleySuppressedFilter(z.data(), out.data(), 1.0, 162, 0.08, f, l, c));
    EXPECT_EQ(2, c);
}

} // namespace
} // namespace rg

namespace rg {
namespace {

TEST(ValleySuppressedFilter, RefusesACutoffLongerThanTheProfileAtAnySpacing) {
    // At these spacings one cutoff holds more points than an int counts twice over (or at all):
    // the filter cannot run on 2000 points and says so.
    const auto z = test::RandomVector(2000, 9u);
    std::vector<double> out(2000, 0.0);
    struct Case {
        double spacingUM, lambdaCMM;
    };
    for (const Case c : {Case{5e-7, 0.8}, Case{7.4e-7, 0.8}, Case{1e-9, 2.5}, Case{1e-300, 8.0}}) {
        int f = -7, l = -7, n = -7;
        EXPECT_FALSE(ValleySuppressedFilter(z.data(), out.data(), c.spacingUM, 2000, c.lambdaCMM, f, l, n))
                << c.spacingUM;
        EXPECT_EQ(n, 0) << c.spacingUM;
    }
}

} // namespace
} // namespace rg
