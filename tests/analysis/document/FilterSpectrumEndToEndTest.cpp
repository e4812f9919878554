// Filters and spectrum through the whole pipeline: a long and a short sine split into waviness
// and roughness at the filters' transmissions, and the spectrum lines at their wavelengths.
#include "DocTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace rg {
namespace {

using testing::DocFixture;

constexpr double kPi = std::numbers::pi;
constexpr double kSpacingUM = 0.5;
constexpr int kPoints = 32000;      // 16 mm: whole periods of both sines, a length the FFT takes
constexpr double kLcMM = 0.8;
constexpr double kLongMM = 1.6;     // 2 λc: 10 periods
constexpr double kShortMM = 0.4;    // λc / 2: 40 periods
constexpr double kFarLongMM = 8.0;  // 10 λc: 2 periods
constexpr double kFarShortMM = 0.08;  // λc / 10: 200 periods
constexpr double kLongAmp = 2.0;
constexpr double kShortAmp = 0.5;

double X(int i) { return i * kSpacingUM * 0.001; }  // mm

// Amplitudes of the long and short sine in z[first .. last] by least squares on
// (sin, cos) of both wavelengths and a constant: the oracle needs no whole periods.
std::array<double, 2> FittedAmplitudes(const double* z, int first, int last, double longMM = kLongMM,
                                       double shortMM = kShortMM) {
    constexpr int m = 5;
    double a[m][m + 1] = {};
    for (int i = first; i <= last; ++i) {
        const double x = X(i);
        const double b[m] = {std::sin(2 * kPi * x / longMM), std::cos(2 * kPi * x / longMM),
                             std::sin(2 * kPi * x / shortMM), std::cos(2 * kPi * x / shortMM), 1.0};
        for (int r = 0; r < m; ++r) {
            for (int c = 0; c < m; ++c) a[r][c] += b[r] * b[c];
            a[r][m] += b[r] * z[i];
        }
    }
    for (int p = 0; p < m; ++p) {  // Gauss-Jordan; the normal matrix is well conditioned
        for (int r = 0; r < m; ++r) {
            if (r == p) continue;
            const double f = a[r][p] / a[p][p];
            for (int c = p; c <= m; ++c) a[r][c] -= f * a[p][c];
        }
    }
    double coef[m];
    for (int r = 0; r < m; ++r) coef[r] = a[r][m] / a[r][r];
    return {std::hypot(coef[0], coef[1]), std::hypot(coef[2], coef[3])};
}

// Amplitude transmission of the Gaussian mean line: 50 % at λc.
double GaussianTransmission(double lambdaMM) {
    const double alpha = std::sqrt(std::log(2.0) / kPi);
    const double r = alpha * kLcMM / lambdaMM;
    return std::exp(-kPi * r * r);
}

// Transmission of the spline mean line with tension beta (closed form of the spline filter).
double SplineTransmission(double lambdaMM, double beta) {
    const double dx = kSpacingUM * 0.001;
    const double q = std::pow(std::sin(kPi * dx / lambdaMM) / std::sin(kPi * dx / kLcMM), 2.0);
    return 1.0 / (1.0 + beta * q + (1.0 - beta) * q * q);
}

void MakeTwoSines(DocFixture& f, double longMM = kLongMM, double shortMM = kShortMM) {
    f.profile.heights.resize(kPoints);
    for (int i = 0; i < kPoints; ++i)
        f.profile.heights[i] = 3.0 + kLongAmp * std::sin(2 * kPi * X(i) / longMM) +
                               kShortAmp * std::sin(2 * kPi * X(i) / shortMM);
    f.profile.spacingUM = kSpacingUM;
    f.doc->FormRemovalType = 0;  // the mean: the test looks at the filters only
    f.doc->LcCutoffMM = kLcMM;
    f.doc->LsCutoffMM = 0.0025;
}

struct EndToEndFilterCase {
    const char* what;
    int type;
    double longMM, shortMM;
    double waviness;     // expected transmission of the long sine into the waviness
    double roughness;    // expected transmission of the short sine into the roughness
    double tolerance;    // on the transmissions
};

TEST(FilterEndToEnd, EveryFilterTypeSplitsTheSinesAtItsTransmission) {
    const double beta = 0.625242;
    const EndToEndFilterCase cases[] = {
        {"Gaussian", 0, kLongMM, kShortMM, GaussianTransmission(kLongMM), 1.0 - GaussianTransmission(kShortMM), 1e-6},
        {"spline Gaussian", 1, kLongMM, kShortMM, SplineTransmission(kLongMM, beta),
         1.0 - SplineTransmission(kShortMM, beta), 1e-4},
        // The two-pass filter fills the valleys below the first mean line and the robust filter
        // weights the residuals: both are not linear, so they are checked where the linear
        // filters pass or stop nearly everything.
        {"ISO 13565 two-pass", 2, kFarLongMM, kFarShortMM, GaussianTransmission(kFarLongMM),
         1.0 - GaussianTransmission(kFarShortMM), 0.01},
        {"robust Gaussian", 3, kFarLongMM, kFarShortMM, SplineTransmission(kFarLongMM, beta),
         1.0 - SplineTransmission(kFarShortMM, beta), 0.01},
        {"Gaussian, far", 0, kFarLongMM, kFarShortMM, GaussianTransmission(kFarLongMM),
         1.0 - GaussianTransmission(kFarShortMM), 1e-6},
        {"spline Gaussian, far", 1, kFarLongMM, kFarShortMM, SplineTransmission(kFarLongMM, beta),
         1.0 - SplineTransmission(kFarShortMM, beta), 1e-4},
    };
    for (const EndToEndFilterCase& c : cases) {
        SCOPED_TRACE(c.what);
        DocFixture f;
        MakeTwoSines(f, c.longMM, c.shortMM);
        f.doc->FilterType = c.type;
        ASSERT_TRUE(f.Load());
        const CRugolithDoc& d = *f.doc;
        EXPECT_TRUE(d.LsFilterApplied);
        EXPECT_FALSE(f.host.Said("Waviness Not Computed - using Primary as Waviness"));
        ASSERT_GT(d.RoughnessCount, kPoints / 2);

        // The λs filter passes both sines (all but a trace of the short one).
        const auto p = FittedAmplitudes(d.PrimaryProfile, d.PrimaryFirst, d.PrimaryLast, c.longMM, c.shortMM);
        EXPECT_NEAR(p[0], kLongAmp, 1e-3);
        EXPECT_NEAR(p[1], kShortAmp, 1e-3);

        // Two cutoffs off each end, clear of the end effects of the spline filters; amplitudes
        // relative to the primary's.
        const int margin = static_cast<int>(2 * kLcMM * 1000 / kSpacingUM);
        const int first = d.RoughnessFirst + margin;
        const int last = d.RoughnessLast - margin;
        const auto w = FittedAmplitudes(d.WavinessProfile, first, last, c.longMM, c.shortMM);
        const auto r = FittedAmplitudes(d.RoughnessProfile, first, last, c.longMM, c.shortMM);
        EXPECT_NEAR(w[0] / p[0], c.waviness, c.tolerance);
        EXPECT_NEAR(r[1] / p[1], c.roughness, c.tolerance);
        // And what each leaves of the other sine.
        EXPECT_NEAR(r[0] / p[0], 1.0 - c.waviness, c.tolerance);
        EXPECT_NEAR(w[1] / p[1], 1.0 - c.roughness, c.tolerance);
    }
}

TEST(FilterEndToEnd, RobustFilterShowsItsProgressThroughTheDocumentsHost) {
    DocFixture f;
    MakeTwoSines(f);
    f.doc->FilterType = 3;
    ASSERT_TRUE(f.Load());
    EXPECT_GE(f.host.progressWindowsOpened, 1);
    // A cancel on the first pump keeps the mean line of the pass done so far: still filtered.
    DocFixture g;
    MakeTwoSines(g);
    g.doc->FilterType = 3;
    g.host.cancelProgressAfterPumps = 1;
    ASSERT_TRUE(g.Load());
    EXPECT_FALSE(g.host.Said("Waviness Not Computed - using Primary as Waviness"));
}

TEST(FilterEndToEnd, FilterTypeWithoutFilterFallsBackToThePrimary) {
    DocFixture f;
    MakeTwoSines(f);
    f.doc->FilterType = 7;
    ASSERT_TRUE(f.Load());
    EXPECT_TRUE(f.host.Said("Waviness Not Computed - using Primary as Waviness"));
    EXPECT_EQ(f.doc->WavinessProfile[123], f.doc->PrimaryProfile[123]);
    EXPECT_EQ(f.doc->RoughnessProfile[123], 0.0);
}

TEST(FilterEndToEnd, LsCutoffTooShortForTheSpacingLeavesThePrimaryUnfiltered) {
    // λs / 3 below the spacing: the spline refuses and the form-removed profile is the primary.
    DocFixture f;
    MakeTwoSines(f);
    f.doc->LsCutoffMM = 0.001;
    ASSERT_TRUE(f.Load());
    EXPECT_FALSE(f.doc->LsFilterApplied);
    EXPECT_EQ(f.doc->PrimaryCount, kPoints);
}

TEST(SpectrumEndToEnd, BothLinesAtTheirWavelengthsAndAmplitudes) {
    DocFixture f;
    MakeTwoSines(f);
    f.doc->FilterType = 0;
    ASSERT_TRUE(f.Load());
    const CRugolithDoc& d = *f.doc;
    ASSERT_TRUE(d.SpectrumValid);
    ASSERT_EQ(d.SpectrumCount, kPoints / 2 + 1);
    const int longLine = 10, shortLine = 40;
    EXPECT_NEAR(d.SpectrumWavelength[longLine], kLongMM, 1e-12);
    EXPECT_NEAR(d.SpectrumWavelength[shortLine], kShortMM, 1e-12);
    EXPECT_NEAR(d.SpectrumAmplitude[longLine], kLongAmp, 1e-9);
    EXPECT_NEAR(d.SpectrumAmplitude[shortLine], kShortAmp, 1e-9);
    EXPECT_NEAR(d.SpectrumMaxAmplitude, kLongAmp, 1e-9);
    EXPECT_NEAR(d.SpectrumAmplitude[0], 0.0, 1e-9) << "the mean was removed with the form";
    for (int i = 1; i < d.SpectrumCount; ++i) {
        if (i != longLine && i != shortLine) {
            ASSERT_LT(d.SpectrumAmplitude[i], 1e-9) << i;
        }
    }
}

TEST(SpectrumEndToEnd, TheTransformLengthSetsTheWavelengths) {
    // 1009 is prime above the transform's largest factor: trailing points are dropped, and the
    // wavelengths follow the length that was transformed, not the profile's.
    DocFixture f;
    f.MakeProfile(1009, 1.0);
    f.doc->FormRemovalType = 0;  // the datum keeps the working spacing at the file spacing
    ASSERT_TRUE(f.Load());
    const CRugolithDoc& d = *f.doc;
    ASSERT_TRUE(d.SpectrumValid);
    const int transformLength = 2 * (d.SpectrumCount - 1);
    EXPECT_LT(transformLength, 1009);
    EXPECT_NEAR(d.SpectrumWavelength[1], transformLength * 1.0 / 1000.0, 1e-12);
    EXPECT_NEAR(d.SpectrumWavelength[4], transformLength * 1.0 / 1000.0 / 4, 1e-12);
}

} // namespace
} // namespace rg
