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

double WorkingValue(const CRugolithDoc& d, const char* name) {
    int index = -1;
    if (!d.FindWorkingParameter(name, index) || !d.WorkingParameters[index].Computed) return -1.0;
    return d.WorkingParameters[index].Value;
}

// A 1 µm sine of 0.1 mm over 4 mm at 1 µm spacing, on a concave arc of the given radius (µm;
// 0: flat) whose centre lies above the middle.
void MakeSineOnArc(DocFixture& f, double radiusUM) {
    const int n = 4001;
    f.profile.heights.resize(n);
    for (int i = 0; i < n; ++i) {
        const double x = i * kSpacingUM - 2000.0;
        const double arc = radiusUM > 0.0 ? radiusUM - std::sqrt(radiusUM * radiusUM - x * x) : 0.0;
        f.profile.heights[i] = arc + std::sin(2 * std::numbers::pi * i * kSpacingUM / 100.0 + 0.3);
    }
    f.profile.spacingUM = kSpacingUM;
}

TEST(FormEndToEnd, TheArcOfAFlatOrLargeRadiusTraceLeavesOnlyTheSine) {
    // An algebraic circle gave 1.15 mm on the flat trace (Pq 848 µm, an x axis of 3.762 mm), and
    // Pq 0.822, Pt 3.35 on the 500 mm arc.
    for (const double radiusUM : {0.0, 500000.0}) {
        SCOPED_TRACE(radiusUM);
        DocFixture f;
        MakeSineOnArc(f, radiusUM);
        f.doc->FormRemovalType = 2;
        f.doc->ResidualType = 0;
        f.doc->LsCutoffMM = -99.9;
        for (int i = 0; i < f.doc->WorkingParameterCount; ++i) {
            const std::string& name = f.doc->WorkingParameters[i].Name;
            f.doc->WorkingParameters[i].Selected = name == "Pq" || name == "Pt";
        }
        ASSERT_TRUE(f.Load());
        const CRugolithDoc& d = *f.doc;
        EXPECT_NEAR(WorkingValue(d, "Pq"), std::sqrt(0.5), 2e-3);
        EXPECT_NEAR(WorkingValue(d, "Pt"), 2.0, 0.06);  // the fitted form takes a little of the sine
        EXPECT_NEAR(d.DisplayXMaxMM, 4.001, 1e-3);
        if (radiusUM > 0.0) {
            EXPECT_EQ(d.AppliedFormType, 2);
            EXPECT_NEAR(d.ArcRadiusMM, 500.0, 5.0);
        } else if (d.AppliedFormType == 2) {
            EXPECT_GT(d.ArcRadiusMM, 10000.0);  // 10 m and more
        }
    }
}

TEST(FormEndToEnd, AnArcWhoseBestCircleIsStraightRemovesTheLeastSquaresLine) {
    // A tilted trace with a sine odd about its middle: the best circle is the line itself.
    for (int residualType : {0, 1}) {
        DocFixture f;
        f.profile.heights.resize(4001);
        for (int i = 0; i <= 4000; ++i)
            f.profile.heights[i] = 3.0 + 0.01 * (i - 2000) + std::sin(2 * std::numbers::pi * (i - 2000) / 100.0);
        f.profile.spacingUM = kSpacingUM;
        f.doc->FormRemovalType = 1;
        f.doc->ResidualType = residualType;
        ASSERT_TRUE(f.Load());
        const std::vector<double> line(f.doc->FormRemovedProfile, f.doc->FormRemovedProfile + 4001);
        const double lineSpacing = f.doc->WorkingSpacingUM;

        f.doc->FormRemovalType = 2;
        f.doc->RunAnalysis();
        EXPECT_EQ(f.doc->AppliedFormType, 1) << residualType;  // not the mean with the tilt left in
        EXPECT_NEAR(f.doc->LineSlope, 0.01, 1e-4);
        EXPECT_EQ(f.doc->WorkingSpacingUM, lineSpacing);
        EXPECT_TRUE(std::equal(line.begin(), line.end(), f.doc->FormRemovedProfile)) << residualType;
        f.doc->DescribeFormAndFilter();
        EXPECT_EQ(f.doc->FormText.rfind("Form: LS Line", 0), 0u) << f.doc->FormText;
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
