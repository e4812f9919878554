#include "analysis/kernels/Spectrum.h"

#include "KernelTestHelpers.h"

#include <gtest/gtest.h>

namespace rg {
namespace {

TEST(AmplitudeSpectrum, ConstantProfileHasOnlyTheMean) {
    // a is pre-filled with −1 so that any line left unwritten would fail the checks.
    std::vector<double> h(600, 3.25), a(600, -1.0), p(600);
    int count = 0, length = 0;
    ASSERT_TRUE(ComputeAmplitudeSpectrum(h.data(), a.data(), p.data(), 600, count, length));
    EXPECT_EQ(600, length);
    // 600 / 2 + 1 = 301 lines, from the mean to the Nyquist line.
    EXPECT_EQ(301, count);
    EXPECT_NEAR(3.25, a[0], 1e-12);
    for (int k = 1; k < count; ++k) EXPECT_NEAR(0.0, a[k], 1e-12) << k;
}

TEST(AmplitudeSpectrum, SineWithWholePeriodsShowsItsAmplitude) {
    struct Case { int n; int periods; double amplitude; double phase; };
    // An odd length with the highest line below Nyquist (500 of 1001 points), a low line, and a
    // single period.
    for (const Case c : {Case{1000, 7, 2.5, 0.3}, Case{1001, 500, 1.5, -1.0}, Case{360, 1, 0.75, 2.0}}) {
        std::vector<double> h(c.n), a(c.n), p(c.n);
        // The phase expected at line k is φ in cos(2πki/n + φ).
        for (int i = 0; i < c.n; ++i) h[i] = 4.0 + c.amplitude * std::cos(2.0 * std::numbers::pi * c.periods * i / c.n + c.phase);
        int count = 0, length = 0;
        ASSERT_TRUE(ComputeAmplitudeSpectrum(h.data(), a.data(), p.data(), c.n, count, length));
        EXPECT_NEAR(4.0, a[0], 1e-12);
        EXPECT_NEAR(c.amplitude, a[c.periods], 1e-12) << c.n;
        EXPECT_NEAR(c.phase, p[c.periods], 1e-9) << c.n;
        for (int k = 1; k < count; ++k)
            if (k != c.periods) {
                EXPECT_NEAR(0.0, a[k], 1e-11) << c.n << " line " << k;
            }
    }
}

TEST(AmplitudeSpectrum, NyquistCosineOfAnEvenLengthShowsItsAmplitude) {
    const int n = 64;
    std::vector<double> h(n), a(n), p(n);
    for (int i = 0; i < n; ++i) h[i] = (i % 2 == 0 ? 1.0 : -1.0) * 0.8;
    int count = 0, length = 0;
    ASSERT_TRUE(ComputeAmplitudeSpectrum(h.data(), a.data(), p.data(), n, count, length));
    EXPECT_EQ(33, count);
    EXPECT_NEAR(0.8, a[32], 1e-12);
}

TEST(AmplitudeSpectrum, DropsTrailingPointsUntilTheLengthIsAccepted) {
    // 1009 is a prime above 500: the first 1008 points are used, and the wavelengths follow 1008.
    std::vector<double> h(1009), a(1009), p(1009);
    for (int i = 0; i < 1009; ++i) h[i] = std::sin(2.0 * std::numbers::pi * 9 * i / 1008.0);
    const auto copy = h;
    int count = 0, length = 0;
    ASSERT_TRUE(ComputeAmplitudeSpectrum(h.data(), a.data(), p.data(), 1009, count, length));
    EXPECT_EQ(1008, length);
    EXPECT_EQ(505, count);
    EXPECT_NEAR(1.0, a[9], 1e-12);
    EXPECT_EQ(copy, h);
    // 0.5 µm spacing: the record is 0.504 mm and line 9 is the sine's wavelength, 0.056 mm.
    EXPECT_DOUBLE_EQ(0.504, SpectrumWavelengthMM(0, length, 0.5));
    EXPECT_NEAR(1008 * 0.5 / 9 / 1000.0, SpectrumWavelengthMM(9, length, 0.5), 1e-15);
}

TEST(AmplitudeSpectrum, FewerThanFivePointsGiveNoSpectrum) {
    std::vector<double> h(4, 1.0), a(4, 0.0), p(4);
    // Pre-set to 7 so that the expectations below show both outputs reset to 0 on failure.
    int count = 7, length = 7;
    EXPECT_FALSE(ComputeAmplitudeSpectrum(h.data(), a.data(), p.data(), 4, count, length));
    EXPECT_EQ(0, count);
    EXPECT_EQ(0, length);
}

} // namespace
} // namespace rg
