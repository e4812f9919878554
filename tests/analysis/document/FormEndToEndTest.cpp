// Form removal through the whole analysis: each form type on a profile whose form is known.
#include "tests/analysis/document/DocTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rg::testing {
namespace {

constexpr int kPoints = 10000;
constexpr double kSpacingUM = 1.0;
constexpr double kRadiusUM = 50000.0;  // concave arc, centre above the middle of the trace
constexpr double kCentreXUM = 5000.0;

double Texture(double x) {
    return 0.2 * std::sin(2 * std::numbers::pi * x / 800.0) + 0.05 * std::sin(2 * std::numbers::pi * x / 50.0);
}

void MakeArcProfile(DocFixture& f) {
    f.profile.heights.resize(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        const double x = i * kSpacingUM - kCentreXUM;
        f.profile.heights[i] = kRadiusUM - std::sqrt(kRadiusUM * kRadiusUM - x * x) + Texture(i * kSpacingUM);
    }
    f.profile.spacingUM = kSpacingUM;
}

void MakeTiltedProfile(DocFixture& f) {
    f.profile.heights.resize(kPoints);
    for (int i = 0; i < kPoints; ++i) f.profile.heights[i] = 3.0 + 0.001 * i + Texture(i * kSpacingUM);
    f.profile.spacingUM = kSpacingUM;
}

double LargestResidual(const CRugolithDoc& d) {
    double m = 0.0;
    for (int i = d.EvalFirst; i <= d.EvalLast; ++i) m = std::max(m, std::fabs(d.FormRemovedProfile[i]));
    return m;
}

TEST(FormEndToEnd, LineRecoversTiltWithBothResidualTypes) {
    for (int residualType : {0, 1}) {
        DocFixture f;
        MakeTiltedProfile(f);
        f.doc->FormRemovalType = 1;
        f.doc->ResidualType = residualType;
        ASSERT_TRUE(f.Load());
        const CRugolithDoc& d = *f.doc;
        EXPECT_EQ(d.AppliedFormType, 1);
        EXPECT_NEAR(d.LineSlope, 0.001, 1e-4) << residualType;
        EXPECT_NEAR(d.LineInterceptUM, 3.0, 0.05) << residualType;
        EXPECT_LT(LargestResidual(d), 0.35) << residualType;
        // Normal residuals lie along the line: their spacing is the file spacing over cos(slope).
        const double expected = residualType == 0 ? kSpacingUM / std::cos(std::atan(d.LineSlope)) : kSpacingUM;
        EXPECT_NEAR(d.WorkingSpacingUM, expected, 1e-9) << residualType;
        EXPECT_TRUE(d.WavinessAvailable);
    }
}

TEST(FormEndToEnd, ArcAndFixedRadiusRecoverTheCircle) {
    for (int residualType : {0, 1}) {
        DocFixture f;
        MakeArcProfile(f);
        f.doc->FormRemovalType = 2;
        f.doc->ResidualType = residualType;
        ASSERT_TRUE(f.Load());
        EXPECT_EQ(f.doc->AppliedFormType, 2);
        EXPECT_NEAR(std::fabs(f.doc->ArcRadiusMM), kRadiusUM / 1000.0, 0.5) << residualType;
        EXPECT_NEAR(f.doc->ArcCentreXMM, kCentreXUM / 1000.0, 0.01) << residualType;
        EXPECT_LT(LargestResidual(*f.doc), 0.35) << residualType;

        f.doc->FormRemovalType = 3;
        f.doc->FixedRadiusMM = kRadiusUM / 1000.0;
        f.doc->RunAnalysis();
        EXPECT_EQ(f.doc->AppliedFormType, 3);
        EXPECT_NEAR(f.doc->ArcCentreXMM, kCentreXUM / 1000.0, 0.01) << residualType;
        EXPECT_LT(LargestResidual(*f.doc), 0.35) << residualType;
    }
}

TEST(FormEndToEnd, PolynomialAndLineSplineFollowTheForm) {
    DocFixture f;
    MakeArcProfile(f);
    f.doc->FormRemovalType = 4;
    f.doc->PolynomialOrder = 2;
    ASSERT_TRUE(f.Load());
    EXPECT_EQ(f.doc->AppliedFormType, 4);
    EXPECT_LT(LargestResidual(*f.doc), 1.0);

    f.doc->FormRemovalType = 5;
    f.doc->FormFilterCutoffMM = 2.5;
    f.doc->RunAnalysis();
    EXPECT_EQ(f.doc->AppliedFormType, 5);
    EXPECT_GT(f.doc->FormSplineRangeUM, 100.0);  // the spline carries the 250 µm sag of the arc
    // Away from the ends, where the spline bends with the trace, only the texture is left.
    double middle = 0.0;
    for (int i = kPoints / 4; i < 3 * kPoints / 4; ++i) middle = std::max(middle, std::fabs(f.doc->FormRemovedProfile[i]));
    EXPECT_LT(middle, 0.5);
}

TEST(FormEndToEnd, AFailedFitFallsBackToTheMean) {
    DocFixture f;
    MakeArcProfile(f);
    // A 1 mm circle cannot reach across a 10 mm trace with vertical residuals.
    f.doc->FormRemovalType = 3;
    f.doc->FixedRadiusMM = 1.0;
    f.doc->ResidualType = 1;
    ASSERT_TRUE(f.Load());
    EXPECT_EQ(f.doc->AppliedFormType, 0);
    double sum = 0.0;
    for (double v : f.profile.heights) sum += v;
    EXPECT_NEAR(f.doc->FormMeanUM, sum / kPoints, 1e-9);
    EXPECT_TRUE(f.host.messages.empty()) << "a failed fit shows no message";
}

} // namespace
} // namespace rg::testing
