#include "analysis/spatial/MotifAnalysis.h"

#include "analysis/spatial/MotifAnalyzer.h"

#include "SpatialTestSignals.h"

#include <gtest/gtest.h>

namespace rg {
namespace {

constexpr double kMotifSpacingUM = 0.5;

struct DrawBuffers {
    explicit DrawBuffers(int room) : x(static_cast<size_t>(room)), z(static_cast<size_t>(room)) {
        list.x = x.data();
        list.z = z.data();
        list.room = room;
    }
    std::vector<double> x, z;
    MotifDrawList list;
};

struct MotifRun {
    MotifResults results;
    DrawBuffers roughness{100000}, waviness{100000};
};

void Analyse(const std::vector<double>& z, bool object, MotifRun& run, double x0 = 0.0) {
    MotifConstants constants;  // A 0.1 mm, B 0.5 mm
    constants.useAnalyzerObject = object;
    ComputeMotifParameters(z.data(), static_cast<int>(z.size()), kMotifSpacingUM, x0, constants, run.results,
                           run.roughness.list, run.waviness.list);
}

// Crest at both ends and every 40 points: wavelength 20 µm, below A / 2.
std::vector<double> CrestSine(int periods, double amplitude, double periodPoints) {
    return test::Sine(static_cast<int>(periods * periodPoints) + 1, amplitude, periodPoints, test::kPi / 2.0);
}

class BothAnalysers : public ::testing::TestWithParam<bool> {};

TEST_P(BothAnalysers, ShortSineGivesOneMotifPerPeriod) {
    const auto z = CrestSine(100, 1.5, 40.0);
    const std::vector<double> before = z;
    MotifRun run;
    Analyse(z, GetParam(), run);
    ASSERT_TRUE(run.results.valid[kMotifR]);
    ASSERT_TRUE(run.results.valid[kMotifRx]);
    ASSERT_TRUE(run.results.valid[kMotifAR]);
    EXPECT_NEAR(run.results.value[kMotifR], 3.0, 1e-6);
    EXPECT_NEAR(run.results.value[kMotifRx], 3.0, 1e-9);
    EXPECT_NEAR(run.results.value[kMotifAR], 20.0, 1e-9);
    EXPECT_EQ(z, before);  // truncation works on copies
    // Four draw points per motif, x in mm.
    // The procedural analyser skips the flat ends, so the crests at both ends start no motif.
    const int motifs = GetParam() ? 100 : 98;
    const int firstPeak = GetParam() ? 0 : 40;
    ASSERT_TRUE(run.roughness.list.valid);
    ASSERT_EQ(run.roughness.list.count, 4 * motifs);
    EXPECT_DOUBLE_EQ(run.roughness.x[0], firstPeak * kMotifSpacingUM * 0.001);
    EXPECT_DOUBLE_EQ(run.roughness.x[2], (firstPeak + 40) * kMotifSpacingUM * 0.001);
    EXPECT_NEAR(run.roughness.z[1], -1.5, 1e-9);
    EXPECT_NEAR(run.roughness.z[3], 1.5, 1e-9);
}

TEST_P(BothAnalysers, EnvelopeOfTwoScalesGivesTheWavinessMotifs) {
    // Roughness: 20 µm, amplitude 1; waviness: 250 µm (between A and B), amplitude 2.
    const int n = 8 * 500 + 1;
    std::vector<double> z(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        z[i] = std::cos(2 * test::kPi * i / 40.0) + 2.0 * std::cos(2 * test::kPi * i / 500.0);
    MotifRun run;
    Analyse(z, GetParam(), run);
    ASSERT_TRUE(run.results.valid[kMotifR]);
    EXPECT_NEAR(run.results.value[kMotifAR], 20.0, 2.0);
    ASSERT_TRUE(run.results.valid[kMotifW]);
    ASSERT_TRUE(run.results.valid[kMotifAW]);
    ASSERT_TRUE(run.results.valid[kMotifWte]);
    ASSERT_TRUE(run.results.valid[kMotifWx]);
    EXPECT_NEAR(run.results.value[kMotifAW], 250.0, 25.0);
    EXPECT_NEAR(run.results.value[kMotifW], 4.0, 0.4);
    EXPECT_NEAR(run.results.value[kMotifWx], 4.0, 0.4);
    EXPECT_NEAR(run.results.value[kMotifWte], 4.0, 0.4);
    EXPECT_TRUE(run.waviness.list.valid);
    EXPECT_GT(run.waviness.list.count, 0);
}

TEST_P(BothAnalysers, MotifWithAShallowInnerPeakCombinesIntoOne) {
    // Each period of 40 points: crest +2, valley -2, an inner peak at -1, valley -2, crest +2.
    // The two small motifs (depth 1) combine into one of depth 4 and 20 µm: R = Rx = 4.
    const double knots[] = {2.0, -2.0, -1.0, -2.0};
    std::vector<double> z;
    for (int period = 0; period < 60; ++period)
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < 10; ++i) z.push_back(knots[k] + (knots[(k + 1) % 4] - knots[k]) * i / 10.0);
    z.push_back(2.0);
    MotifRun run;
    Analyse(z, GetParam(), run);
    ASSERT_TRUE(run.results.valid[kMotifR]);
    EXPECT_NEAR(run.results.value[kMotifRx], 4.0, 1e-9);
    if (GetParam()) {
        EXPECT_NEAR(run.results.value[kMotifR], 4.0, 1e-9);
        EXPECT_NEAR(run.results.value[kMotifAR], 20.0, 1e-9);
    } else {
        // The procedural analyser skips the crests at both ends, which leaves one half motif
        // (depths 4 and 1, 10 µm) at each end beside the 58 whole ones.
        EXPECT_NEAR(run.results.value[kMotifR], (58 * 4.0 + 2 * 2.5) / 60, 1e-9);
        EXPECT_NEAR(run.results.value[kMotifAR], (58 * 20.0 + 2 * 10.0) / 60, 1e-9);
    }
}

TEST_P(BothAnalysers, ProfileWithoutExtremesGivesNothing) {
    std::vector<double> z(500, 0.0);
    for (int i = 0; i < 500; ++i) z[i] = i < 100 ? 0.0 : (i < 400 ? (i - 100) * 0.01 : 3.0);
    MotifRun run;
    Analyse(z, GetParam(), run);
    for (int k = 0; k < kMotifResultCount; ++k) EXPECT_FALSE(run.results.valid[k]) << k;
}

TEST_P(BothAnalysers, DrawListsStopAtAWholeMotifWhenFull) {
    const auto z = CrestSine(100, 1.0, 40.0);
    MotifRun run;
    run.roughness.list.room = 4 * 10 + 3;
    Analyse(z, GetParam(), run, 1000.0);
    EXPECT_EQ(run.roughness.list.count, 40);
    const int firstPeak = GetParam() ? 0 : 40;
    EXPECT_DOUBLE_EQ(run.roughness.x[0], (1000.0 + firstPeak * kMotifSpacingUM) * 0.001);  // x0 of 1000 µm
}

INSTANTIATE_TEST_SUITE_P(Motifs, BothAnalysers, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "AnalyzerObject" : "Procedural"; });

TEST(MotifAnalysis, ProceduralAnalyserNeedsAThresholdWindowOfThreePoints) {
    // A / 2 = 50 µm at 20 µm spacing rounds to 3 points (fine); at 40 µm spacing to 1 (nothing).
    const auto z = CrestSine(50, 1.0, 8.0);
    MotifResults results;
    DrawBuffers r(1000), w(1000);
    ComputeMotifs(z.data(), static_cast<int>(z.size()), 40.0, 0.0, 0.1, 0.5, results, r.list, w.list);
    for (int k = 0; k < kMotifResultCount; ++k) EXPECT_FALSE(results.valid[k]);
    EXPECT_FALSE(r.list.valid);
}

TEST(MotifAnalysis, ProceduralMotifsTakeAValleyRightAfterTheirPeak) {
    // A zig-zag alternating at every sample: every motif is peak, next point, next point.
    std::vector<double> z(401);
    for (int i = 0; i < 401; ++i) z[i] = i % 2 ? -1.0 : 1.0;
    MotifRun run;
    Analyse(z, false, run);
    ASSERT_TRUE(run.results.valid[kMotifAR]);
    EXPECT_NEAR(run.results.value[kMotifAR], 2 * kMotifSpacingUM, 1e-12);
    EXPECT_NEAR(run.results.value[kMotifR], 2.0, 1e-12);
}

TEST(MotifAnalysis, DeepScratchIsTruncatedButKeepsRx) {
    // One valley 10 µm deep among motifs 2 µm deep: Rx sees it, R only in truncated form.
    for (const bool object : {false, true}) {
        SCOPED_TRACE(object);
        auto z = CrestSine(100, 1.0, 40.0);
        z[50 * 40 + 20] = -10.0;
        MotifRun run;
        Analyse(z, object, run);
        ASSERT_TRUE(run.results.valid[kMotifRx]);
        EXPECT_NEAR(run.results.value[kMotifRx], 11.0, 1e-9);
        ASSERT_TRUE(run.results.valid[kMotifR]);
        const double untruncated = (99 * 2.0 + (11.0 + 11.0) / 2.0) / 100.0;
        EXPECT_LT(run.results.value[kMotifR], untruncated - 1e-3);
        EXPECT_GT(run.results.value[kMotifR], 1.9);
    }
}

TEST(MotifAnalysis, MarkerValuesAreNotReportedAsResults) {
    // Roughness motifs only (no waviness motif between A and B): the object analyser leaves the
    // waviness results at the marker, which must come back as not computed.
    const auto z = CrestSine(4, 1.0, 40.0);  // 80 µm of profile, shorter than A
    MotifRun run;
    Analyse(z, true, run);
    ASSERT_TRUE(run.results.valid[kMotifR]);
    EXPECT_FALSE(run.results.valid[kMotifW]);
    EXPECT_FALSE(run.results.valid[kMotifAW]);
    for (int k = 0; k < kMotifResultCount; ++k)
        if (run.results.valid[k]) {
            EXPECT_LT(run.results.value[k], 1e30) << k;
        }
}

TEST(MotifAnalysis, AnalyzerObjectRestoresItsProfileAndReportsMarkers) {
    const auto z = CrestSine(4, 1.0, 40.0);
    CMotifAnalyzer analyzer;
    analyzer.SetProfile(z.data(), static_cast<int>(z.size()), kMotifSpacingUM);
    ASSERT_TRUE(analyzer.Run(100.0, 500.0, false));
    EXPECT_NEAR(analyzer.R, 2.0, 1e-9);
    EXPECT_EQ(analyzer.W, kMotifMarker);
    // Too few extremes: fails.
    const double flat[] = {0.0, 1.0, 2.0, 3.0};
    analyzer.SetProfile(flat, 4, kMotifSpacingUM);
    EXPECT_FALSE(analyzer.Run(100.0, 500.0, false));
}

} // namespace
} // namespace rg
