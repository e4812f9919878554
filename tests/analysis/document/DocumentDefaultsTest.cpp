// The document's state after construction, against the documented defaults of every group.
#include "analysis/document/RugolithDoc.h"
#include "platform/core/FileIO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace rg {
namespace {

using Doc = CRugolithDoc;

// A table row for one default: the field's name for the failure message, a pointer to the member
// of CRugolithDoc, and the value a newly constructed document must hold. The same template serves
// the bool, int, double and string tables.
template <class T>
struct Default {
    const char* name;
    // A pointer to member, read as doc.*row.field; it cannot be printed, hence the separate name.
    T Doc::*field;
    T expected;
};

TEST(DocumentDefaults, BoolFields) {
    // The expected state of each flag straight after construction. Metric starts true, and both
    // standard-cutoff flags start true to match the 0.8 mm and 0.0025 mm cutoff defaults in the
    // double table.
    const Default<bool> table[] = {
        {"CommandLineMode", &Doc::CommandLineMode, false}, {"UseWXMotif", &Doc::UseWXMotif, false},
        {"UseWXShortMotifCombination", &Doc::UseWXShortMotifCombination, false},
        {"Metric", &Doc::Metric, true}, {"ShortProfile", &Doc::ShortProfile, false},
        {"HighlightOutOfTolerance", &Doc::HighlightOutOfTolerance, true}, {"ShowRkLines", &Doc::ShowRkLines, true},
        {"ShowXAxisValues", &Doc::ShowXAxisValues, false}, {"RegionActive", &Doc::RegionActive, false},
        {"FormOverWholeProfile", &Doc::FormOverWholeProfile, false}, {"ExclusionActive", &Doc::ExclusionActive, false},
        {"DataLoaded", &Doc::DataLoaded, false}, {"FormRemoved", &Doc::FormRemoved, false},
        {"ProfilesFiltered", &Doc::ProfilesFiltered, false}, {"WavinessAvailable", &Doc::WavinessAvailable, false},
        {"SpectrumValid", &Doc::SpectrumValid, false}, {"LsFilterApplied", &Doc::LsFilterApplied, false},
        {"ProfileViewReset", &Doc::ProfileViewReset, true}, {"SpectrumViewReset", &Doc::SpectrumViewReset, true},
        {"AutoExport", &Doc::AutoExport, false}, {"LogEventsWhenAutoLoading", &Doc::LogEventsWhenAutoLoading, false},
        {"SilentMode", &Doc::SilentMode, false}, {"ShowExtremeSlopes", &Doc::ShowExtremeSlopes, false},
        {"AsphereUseClearAperture", &Doc::AsphereUseClearAperture, false},
        {"AsphereResidualUseWaviness", &Doc::AsphereResidualUseWaviness, true},
        {"PrimaryAsTpa", &Doc::PrimaryAsTpa, false}, {"RoughnessAsTpi", &Doc::RoughnessAsTpi, false},
        {"ShowOpeningProfile", &Doc::ShowOpeningProfile, false}, {"SpectrumAutoScale", &Doc::SpectrumAutoScale, true},
        {"ProfileAutoYSpacing", &Doc::ProfileAutoYSpacing, true}, {"ProfileAutoScale", &Doc::ProfileAutoScale, true},
        {"ShowFilterTrans", &Doc::ShowFilterTrans, true}, {"Profile11AspectRatio", &Doc::Profile11AspectRatio, true},
        {"StandardLsCutoff", &Doc::StandardLsCutoff, true}, {"StandardLcCutoff", &Doc::StandardLcCutoff, true},
        {"CompTipRadiusWhenAvailble", &Doc::CompTipRadiusWhenAvailble, true}, {"TipApplied", &Doc::TipApplied, false},
        {"FreeFormFixedStart", &Doc::FreeFormFixedStart, false}, {"FreeFormAllowTilt", &Doc::FreeFormAllowTilt, true},
        {"FreeFormIsLeastSqaures", &Doc::FreeFormIsLeastSqaures, true}, {"MotifRProfile", &Doc::MotifRProfile, false},
        {"MotifWProfile", &Doc::MotifWProfile, false}, {"RxqValid", &Doc::RxqValid, false}, {"RkValid", &Doc::RkValid, false},
    };
    // One document serves the whole table: the loop only reads fields, so a single construction
    // covers every row.
    Doc doc;
    // The name is streamed into the failure message so a failing row can be found among the dozens
    // checked.
    for (const auto& row : table) EXPECT_EQ(doc.*row.field, row.expected) << row.name;
}

TEST(DocumentDefaults, IntFields) {
    // Counts of loaded data start at zero and RecordIndex at -1. ParameterCount and
    // WorkingParameterCount are both pinned, at 107 and 106, so a change to either default must be
    // reflected here.
    const Default<int> table[] = {
        {"CursorDisplayType", &Doc::CursorDisplayType, 1}, {"RegionType", &Doc::RegionType, 4},
        {"FormRemovalDataReductionMethod", &Doc::FormRemovalDataReductionMethod, 0},
        {"FormRemovalNumberOfPoints", &Doc::FormRemovalNumberOfPoints, 0}, {"RqFittingMethod", &Doc::RqFittingMethod, 0},
        {"RxqMinimumValleyCount", &Doc::RxqMinimumValleyCount, 20}, {"PointCount", &Doc::PointCount, 0},
        {"SpectrumCount", &Doc::SpectrumCount, 0}, {"RecordIndex", &Doc::RecordIndex, -1},
        {"AsphereResidualPadding", &Doc::AsphereResidualPadding, 0}, {"AspResidualFileType", &Doc::AspResidualFileType, 0},
        {"BrcAdfType", &Doc::BrcAdfType, 2}, {"ParameterColumns", &Doc::ParameterColumns, 3},
        {"ProfileType", &Doc::ProfileType, 1}, {"SagTableType", &Doc::SagTableType, 1}, {"FilterType", &Doc::FilterType, 1},
        {"PrimaryCount", &Doc::PrimaryCount, 0}, {"RoughnessCount", &Doc::RoughnessCount, 0},
        {"UserDiscardType", &Doc::UserDiscardType, 0}, {"FormRemovalType", &Doc::FormRemovalType, 1},
        {"ResidualType", &Doc::ResidualType, 0}, {"AppliedFormType", &Doc::AppliedFormType, 1},
        {"PolynomialOrder", &Doc::PolynomialOrder, 1}, {"FreeFormFilterType", &Doc::FreeFormFilterType, 99},
        {"FreeFormPoints", &Doc::FreeFormPoints, 100}, {"ParameterCount", &Doc::ParameterCount, 107},
        {"WorkingParameterCount", &Doc::WorkingParameterCount, 106},
        {"SelectedBearingRatioCount", &Doc::SelectedBearingRatioCount, 0},
        {"SelectedHtpCount", &Doc::SelectedHtpCount, 0}, {"PrimaryHtpCount", &Doc::PrimaryHtpCount, 10},
        {"RoughnessBearingRatioCount", &Doc::RoughnessBearingRatioCount, 10},
    };
    Doc doc;
    for (const auto& row : table) EXPECT_EQ(doc.*row.field, row.expected) << row.name;
}

TEST(DocumentDefaults, DoubleFields) {
    // EXPECT_EQ on doubles demands exact equality, so each default must be the very literal
    // written here (0.625242, 99.9, 0.05). A value computed another way that merely rounds close
    // would fail. LcCutoffMM and UserLcCutoffMM both start at 0.8, and the Ls pair at 0.0025.
    const Default<double> table[] = {
        {"ProfileXMinMM", &Doc::ProfileXMinMM, 0.0}, {"ProfileXMaxMM", &Doc::ProfileXMaxMM, 10.0},
        {"DisplayXMaxMM", &Doc::DisplayXMaxMM, 10.0}, {"XOriginMM", &Doc::XOriginMM, 0.0},
        {"RegionStartMM", &Doc::RegionStartMM, 1.0}, {"RegionEndMM", &Doc::RegionEndMM, 1.0},
        {"RegionLengthMM", &Doc::RegionLengthMM, 1.0},
        {"FormRemovalReductionSpacingUM", &Doc::FormRemovalReductionSpacingUM, 1.0},
        {"ExtremeSlopePlotDegrees", &Doc::ExtremeSlopePlotDegrees, 40.0}, {"LPLPercent", &Doc::LPLPercent, 70.0},
        {"UVLPercent", &Doc::UVLPercent, 95.0}, {"LVLPercent", &Doc::LVLPercent, 99.9},
        {"RxqValleyCountHeightUm", &Doc::RxqValleyCountHeightUm, -1.0},
        {"RxqUpperValleyCountPercent", &Doc::RxqUpperValleyCountPercent, 90.0},
        {"RxqLowerValleyCountPercent", &Doc::RxqLowerValleyCountPercent, 20.0},
        {"RcRzPercent", &Doc::RcRzPercent, 10.0}, {"PsmSamplingLengthPercent", &Doc::PsmSamplingLengthPercent, 1.0},
        {"AsphereSlopeWindowMM", &Doc::AsphereSlopeWindowMM, 0.25}, {"WxpEndRegionsMM", &Doc::WxpEndRegionsMM, 0.5},
        {"PrimaryVCHeight", &Doc::PrimaryVCHeight, -0.5}, {"RoughnessVCHeight", &Doc::RoughnessVCHeight, -0.5},
        {"WindowWidthForWseg", &Doc::WindowWidthForWseg, 4.0}, {"OpeningRadiusForWcvx", &Doc::OpeningRadiusForWcvx, 5000.0},
        {"ClosingRadiusForWvoid", &Doc::ClosingRadiusForWvoid, 5000.0}, {"PrimaryPcLevel", &Doc::PrimaryPcLevel, 1.25},
        {"WavinessPcLevel", &Doc::WavinessPcLevel, 1.25}, {"PrimaryHSCHeight", &Doc::PrimaryHSCHeight, 0.0},
        {"SpectrumMaxAmplitude", &Doc::SpectrumMaxAmplitude, 0.0}, {"WorkingSpacingUM", &Doc::WorkingSpacingUM, 1.0},
        {"AsphereClearApertureDiameterMM", &Doc::AsphereClearApertureDiameterMM, 5.0},
        {"AspResidualSpacingMM", &Doc::AspResidualSpacingMM, 0.05}, {"AspResidualLengthMM", &Doc::AspResidualLengthMM, 15.0},
        {"RoughnessDensityFactor", &Doc::RoughnessDensityFactor, 1.0}, {"PrimaryDensityFactor", &Doc::PrimaryDensityFactor, 1.0},
        {"ProfileYGridStartUM", &Doc::ProfileYGridStartUM, -10.0}, {"ProfileYMinUM", &Doc::ProfileYMinUM, -10.0},
        {"SpectrumYMinUM", &Doc::SpectrumYMinUM, 0.0}, {"AspherePreviewMinXMM", &Doc::AspherePreviewMinXMM, -25.0},
        {"AspherePreviewMaxYUM", &Doc::AspherePreviewMaxYUM, 10.0}, {"SagTableLengthMM", &Doc::SagTableLengthMM, 15.0},
        {"SagTableSpacingMM", &Doc::SagTableSpacingMM, 0.05}, {"UserLsCutoffMM", &Doc::UserLsCutoffMM, 0.0025},
        {"UserLcCutoffMM", &Doc::UserLcCutoffMM, 0.8}, {"LcCutoffMM", &Doc::LcCutoffMM, 0.8},
        {"LsCutoffMM", &Doc::LsCutoffMM, 0.0025}, {"TipRadiusMM", &Doc::TipRadiusMM, -1.0},
        {"SplineTension", &Doc::SplineTension, 0.625242}, {"UserDiscardLengthMM", &Doc::UserDiscardLengthMM, 0.0},
        {"FormSplineRangeUM", &Doc::FormSplineRangeUM, 0.0}, {"FormFilterCutoffMM", &Doc::FormFilterCutoffMM, 8.0},
        {"FixedRadiusMM", &Doc::FixedRadiusMM, 10.0}, {"AsphereRadiusMM", &Doc::AsphereRadiusMM, 1.0},
        {"AsphereXMM", &Doc::AsphereXMM, 0.0}, {"AsphereTiltDegrees", &Doc::AsphereTiltDegrees, 0.0},
        {"FreeFormFilterCutoffMM", &Doc::FreeFormFilterCutoffMM, 0.8},
        {"FreeFormPreviewMaxXMM", &Doc::FreeFormPreviewMaxXMM, 10.0}, {"FreeFormPreviewMinXMM", &Doc::FreeFormPreviewMinXMM, 0.0},
        {"FreeFormPreviewMaxYUM", &Doc::FreeFormPreviewMaxYUM, 10.0}, {"FreeFormPreviewMinYUM", &Doc::FreeFormPreviewMinYUM, -10.0},
        {"FreeFormFirstDataPointXMM", &Doc::FreeFormFirstDataPointXMM, 0.0}, {"MotifAMM", &Doc::MotifAMM, 0.1},
        {"MotifBMM", &Doc::MotifBMM, 0.5},
    };
    Doc doc;
    for (const auto& row : table) EXPECT_EQ(doc.*row.field, row.expected) << row.name;
}

TEST(DocumentDefaults, StringFields) {
    // Only strings with fixed content are listed; the logo path depends on where the program runs
    // and is checked separately below. Several names start empty, including both description texts
    // filled by DescribeFormAndFilter.
    const Default<std::string> table[] = {
        {"Identification", &Doc::Identification, "Rugolith"}, {"AsphereMODFileComment", &Doc::AsphereMODFileComment, "sm_win=.01"},
        {"ParameterFile", &Doc::ParameterFile, "Rugolith.csv"}, {"CurrentParameterFile", &Doc::CurrentParameterFile, "Rugolith.csv"},
        {"AdfExportFile", &Doc::AdfExportFile, "AmplitudeDistribution.csv"}, {"BrcExportFile", &Doc::BrcExportFile, "BearingRatio.csv"},
        {"ProbabilityExportFile", &Doc::ProbabilityExportFile, "Probability.csv"},
        {"ProfileExportName", &Doc::ProfileExportName, "ProfileExport"}, {"SpectrumExportFile", &Doc::SpectrumExportFile, "Spectrum.csv"},
        {"AspResidualFileName", &Doc::AspResidualFileName, "AsphericResiduals.csv"}, {"CompanyName", &Doc::CompanyName, "Brevanta"},
        {"SagTableFileName", &Doc::SagTableFileName, "SagTable.csv"}, {"JobOutputExtension", &Doc::JobOutputExtension, ""},
        {"FilePath", &Doc::FilePath, ""}, {"FilterText", &Doc::FilterText, ""}, {"FormText", &Doc::FormText, ""},
    };
    Doc doc;
    for (const auto& row : table) EXPECT_EQ(doc.*row.field, row.expected) << row.name;
    // The expected path is the program folder text with the file name appended directly; the test
    // adds no separator between them.
    EXPECT_EQ(doc.LogoFile, GetProgramFolder() + "BrevLogo.jpg");
    // The job result lists start empty, so nothing is reported before a job runs.
    EXPECT_TRUE(doc.JobPrimaryResults.empty() && doc.JobParameterNames.empty() && doc.JobMotifResults.empty());
}

TEST(DocumentDefaults, DateTextHasTheConstructionForm) {
    // The text depends on the clock, so only its shape is checked. "05 Mar 2026" takes 11
    // characters, " - " three and the time eight, 22 in all; %d zero-pads the day, so the length
    // does not vary.
    Doc doc;
    // "%d %b %Y - %H:%M:%S", e.g. "05 Mar 2026 - 14:03:59"
    ASSERT_EQ(doc.DateText.size(), 22u) << doc.DateText;
    // The separator must sit right after the four-digit year.
    EXPECT_EQ(doc.DateText.substr(11, 3), " - ");
    // Spaces at 2 and 6 bracket the month, after a two-digit day.
    EXPECT_EQ(doc.DateText[2], ' ');
    EXPECT_EQ(doc.DateText[6], ' ');
    // The three letters at positions 3 to 5 must occur in the concatenated English month
    // abbreviations.
    EXPECT_NE(std::string("JanFebMarAprMayJunJulAugSepOctNovDec").find(doc.DateText.substr(3, 3)), std::string::npos);
}

TEST(DocumentDefaults, AsphereRecordPreset) {
    Doc doc;
    const AsphereRecord& a = doc.Asphere;
    EXPECT_EQ(a.NumCoefficients, 10);
    EXPECT_EQ(a.C_CurvatureMM, -0.021008403361344536);
    EXPECT_EQ(a.E_ConicConstant, -0.746886432);
    // Every slot up to kAsphereCoefficientCapacity is walked, not just NumCoefficients, so a stray
    // value anywhere in the array fails. Only indices 3, 5, 7 and 9 hold nonzero presets.
    for (int j = 0; j < kAsphereCoefficientCapacity; ++j) {
        double expected = 0.0;
        if (j == 3) expected = -1.32128878e-6;
        if (j == 5) expected = 1.037349451e-10;
        if (j == 7) expected = -2.759186935e-14;
        if (j == 9) expected = 3.902915782e-18;
        EXPECT_EQ(a.Coefficients[j], expected) << j;
    }
    // RadiusMethod 1 is the plain "R:" labelling that the Describe tests contrast with 2.
    EXPECT_EQ(a.RadiusMethod, 1);
    EXPECT_EQ(a.ConicMethod, 1);
    EXPECT_TRUE(a.EvenTermsOnly);
    EXPECT_FALSE(a.AsphereXFixed);
    EXPECT_EQ(a.AsphereXPositionMethod, 0);
    EXPECT_EQ(a.AsphereXStartMM, 0.0);
}

// Each array has 5000 slots, but only the first 100 are filled: x steps by 0.1 mm from 0 to 9.9,
// and z is the sine of that same x. EXPECT_DOUBLE_EQ allows four ULPs, so the constructor may form
// 0.1 × i by any equivalent arithmetic.
TEST(DocumentDefaults, FreeFormNominalPoints) {
    Doc doc;
    ASSERT_EQ(doc.FreeFormNominalXMM.size(), 5000u);
    ASSERT_EQ(doc.FreeFormNominalZUM.size(), 5000u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_DOUBLE_EQ(doc.FreeFormNominalXMM[i], 0.1 * i);
        EXPECT_DOUBLE_EQ(doc.FreeFormNominalZUM[i], std::sin(0.1 * i));
    }
    // The first unused x slot and the last z slot are zero, showing the tail past the 100 points
    // is zero-filled.
    EXPECT_EQ(doc.FreeFormNominalXMM[100], 0.0);
    EXPECT_EQ(doc.FreeFormNominalZUM[4999], 0.0);
}

TEST(DocumentDefaults, ProfileBuffersAreTwentyTwoDistinctFullBlocks) {
    Doc doc;
    double* const buffers[] = {doc.OpeningProfile, doc.ClosingProfile, doc.PrimaryProfile, doc.WavinessProfile,
                               doc.RoughnessProfile, doc.RawProfile, doc.FormCurve, doc.FormRemovedProfile,
                               doc.PolynomialWork, doc.PrimaryBearingCurveHeights, doc.PrimaryBearingCurveRatios,
                               doc.PrimaryAmplitudeDensity, doc.RoughnessAmplitudeDensity,
                               doc.RoughnessBearingCurveHeights, doc.RoughnessNormalQuantiles,
                               doc.RoughnessBearingCurveRatios, doc.SpectrumAmplitude, doc.SpectrumWavelength,
                               doc.RoughnessMotifX, doc.RoughnessMotifZ, doc.WavinessMotifX, doc.WavinessMotifZ};
    // Ties this list to kProfileBufferCount, so changing that constant stops compilation until the
    // list here matches it.
    static_assert(sizeof(buffers) / sizeof(buffers[0]) == kProfileBufferCount);
    std::vector<std::uintptr_t> starts;
    for (double* b : buffers) {
        ASSERT_NE(b, nullptr);
        starts.push_back(reinterpret_cast<std::uintptr_t>(b));
        // The last element of every buffer is writable (and starts at zero).
        EXPECT_EQ(b[kMaxProfilePoints - 1], 0.0);
        b[kMaxProfilePoints - 1] = 1.0;
    }
    // After sorting, each start address must lie at least one full block past the previous one, so
    // no two buffers overlap or share storage, whatever order they sit in memory.
    std::sort(starts.begin(), starts.end());
    for (std::size_t i = 1; i < starts.size(); ++i)
        EXPECT_GE(starts[i] - starts[i - 1], sizeof(double) * kMaxProfilePoints);
}

// The flags are changed after construction and GetHost is asked again each time; the answer
// follows them, so Unattended is true when SilentMode or CommandLineMode is set, and false only
// when both are clear.
TEST(DocumentDefaults, HostGetsTheUnattendedPredicate) {
    Doc doc;
    EXPECT_FALSE(doc.GetHost().Unattended());
    doc.SilentMode = true;
    EXPECT_TRUE(doc.GetHost().Unattended());
    doc.SilentMode = false;
    doc.CommandLineMode = true;
    EXPECT_TRUE(doc.GetHost().Unattended());
}

// The hook is installed after construction. The inner block ends the document's life, so the
// destructor must call destroyEventLog before the check runs.
TEST(DocumentDefaults, DestructorReleasesTheEventLog) {
    bool destroyed = false;
    {
        Doc doc;
        doc.services.destroyEventLog = [&] { destroyed = true; };
    }
    EXPECT_TRUE(destroyed);
}

} // namespace
} // namespace rg
