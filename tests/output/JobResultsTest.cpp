// Result pairs: verdicts, value lines, labels of bearing-ratio and Htp rows, Rz per sampling
// length, and the filter lines of each pass.
#include "analysis/document/RugolithDoc.h"
#include "output/JobNames.h"
#include "output/JobResults.h"

#include <gtest/gtest.h>

namespace rg {
namespace {

// Builds a ParameterEntry from only the fields that the result lines read; it is computed and in
// µm unless told otherwise.
ParameterEntry Entry(const char* name, double value, bool toleranced, bool bilateral, double lower, double upper,
                     bool computed = true, const char* unit = "µm") {
    ParameterEntry e;
    e.Name = name;
    e.Value = value;
    e.Toleranced = toleranced;
    e.BilateralTol = bilateral;
    e.MetricLowerTolLimit = lower;
    e.MetricUpperTolLimit = upper;
    e.Computed = computed;
    e.MetricUnit = unit;
    return e;
}

TEST(JobResults, VerdictsAndValueLines) {
    struct Case {
        ParameterEntry entry;
        const char* verdict;
        const char* value;
    };
    // The expectations pin down the rules. A bilateral entry with both limits at zero passes. An
    // untoleranced one is always "?". Three decimals are printed, so 0.0123 gives 0.012. "µm"
    // prints as "um", Rsm prints as RSm, and Rvo prints as CV in um3/um2. An empty unit still
    // leaves the space before it.
    const Case cases[] = {
        {Entry("Ra", 5.0, true, true, 0.0, 0.0), "Result = PASS", "Ra = 5.000 um"},
        {Entry("Ra", 0.5, true, true, 0.4, 0.6), "Result = PASS", "Ra = 0.500 um"},
        {Entry("Ra", 0.7, true, true, 0.4, 0.6), "Result = FAIL", "Ra = 0.700 um"},
        {Entry("Ra", 0.3, true, true, 0.4, 0.6), "Result = FAIL", "Ra = 0.300 um"},
        {Entry("Ra", 9.0, true, false, 50.0, 0.0), "Result = PASS", "Ra = 9.000 um"},
        {Entry("Ra", 0.61, true, false, 0.9, 0.6), "Result = FAIL", "Ra = 0.610 um"},
        {Entry("Ra", 0.1, true, false, 0.9, 0.6), "Result = PASS", "Ra = 0.100 um"},
        {Entry("Ra", 0.1, false, false, 0.0, 1.0), "Result = ?", "Ra = 0.100 um"},
        {Entry("Rsm", 0.1, false, false, 0.0, 0.0, true, "mm"), "Result = ?", "RSm = 0.100 mm"},
        {Entry("Rvo", 0.0123, false, false, 0.0, 0.0, true, "µm"), "Result = ?", "CV = 0.012 um3/um2"},
        {Entry("Rsk", 0.25, false, false, 0.0, 0.0, true, ""), "Result = ?", "Rsk = 0.250 "},
        // A value that was not computed in this pass is never printed.
        {Entry("Ra", 0.5, true, true, 0.4, 0.6, false), "Result = ?", "Ra = ****"},
    };
    // Every entry adds exactly one pair: the verdict line, then the value line.
    for (const Case& c : cases) {
        ResultLines lines;
        AppendParameterResult(lines, c.entry);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], c.verdict) << c.value;
        EXPECT_EQ(lines[1], c.value);
    }
}

// Rows 0 and 1 stay zero-initialized and add nothing. Each label numbers its row from one, so row
// 2 is Rtp3.
TEST(JobResults, BearingRatioAndHtpLabels) {
    BearingRatioTable table{};
    table[2] = {false, true, true, false, false, false, "Rmr", 40.0, 0.0, 0.0, 1.5, 2.0};
    table[3] = {false, true, true, false, false, false, "Rmr", 41.0, 0.0, 0.0, 1.5, 0.0};
    table[4] = {true, true, true, true, true, false, "Rmr", 42.0, 50.0, 30.0, 1.5, 0.0};
    table[5] = {true, true, false, true, true, false, "Rmr", 42.0, 50.0, 30.0, 1.5, 0.0};  // not computed: no pair
    ResultLines lines;
    AppendBearingRatioResults(lines, table, 'R');
    // A zero reference leaves out the "- Ref" part.
    EXPECT_EQ(lines, (ResultLines{"Result = ?", "Rtp3 (D 1.5 µm - Ref 2.0%) = 40.000 %", "Result = ?",
                                  "Rtp4 (D 1.5 µm) = 41.000 %", "Result = PASS", "Rtp5 (H -1.5 µm) = 42.000 %"}));

    // The Htp label numbers row 0 as PHtp1. Its second percentage prints rounded with no decimals,
    // so 95.5 becomes 96%.
    HtpTable htps{};
    htps[0] = {true, true, true, false, false, "PHtp", 1.25, 1.0, 0.0, 5.0, 95.5};
    ResultLines h;
    AppendHtpResults(h, htps, 'P');
    EXPECT_EQ(h, (ResultLines{"Result = FAIL", "PHtp1 (5.0% - 96%) = 1.250 um"}));
}

// Rzi expands into one Rz pair per sampling length, RziCount of them, using RziValues in order. Pt
// is not computed and Pxyz has no working entry, so both print "****".
TEST(JobResults, RzPerSamplingLengthAndFilterLines) {
    CRugolithDoc doc;
    doc.WorkingParameterCount = 2;
    doc.WorkingParameters[0] = Entry("Rzi", 3.0, false, false, 0.0, 0.0);
    doc.WorkingParameters[1] = Entry("Pt", 3.0, false, false, 0.0, 0.0, false);
    doc.RziCount = 5;
    for (int i = 0; i < 5; ++i) doc.RziValues[i] = 1.0 + i;
    // Names are split between passes by their first letter: P goes to primary, R to roughness, W
    // to waviness. Rvo goes to the Rk pass as CV.
    doc.JobParameterNames = {"Rzi", "Pt", "Pxyz", "Rtp", "Wfoo", "Rvo"};
    // With every bearing-ratio and Htp row marked as not computed, "Rtp" adds no lines. Each list
    // then holds only the header, the filter line and the parameter pairs.
    for (auto& r : doc.PrimaryBearingRatios) r.Computed = false;
    for (auto& r : doc.RoughnessBearingRatios) r.Computed = false;
    for (auto& r : doc.PrimaryHtps) r.Computed = false;
    for (auto& r : doc.RoughnessHtps) r.Computed = false;
    doc.LsFilterApplied = true;
    doc.LsCutoffMM = 0.0025;
    doc.LcCutoffMM = 0.8;
    // FilterType 3 names the ROBUST filter. Type 0 gives GAUSSIAN and type 2 gives RK, as the
    // later passes show. The primary line leaves the Lc place blank.
    doc.FilterType = 3;
    AppendResultLines(doc, kJobPassStandard);
    EXPECT_EQ(doc.JobPrimaryResults,
              (ResultLines{"PRIMARY :", "GAUSSIAN/ 0.0025 -    mm", "Result = ?", "Pt = ****", "Result = ?", "Pxyz = ****"}));
    EXPECT_EQ(doc.JobRoughnessResults,
              (ResultLines{"ROUGHNESS :", "ROBUST/ 0.0025 - 0.8000 mm", "Result = ?", "Rz1 = 1.000 um", "Result = ?",
                           "Rz2 = 2.000 um", "Result = ?", "Rz3 = 3.000 um", "Result = ?", "Rz4 = 4.000 um",
                           "Result = ?", "Rz5 = 5.000 um"}));

    // With Ls off, the filter line leaves its first number blank.
    doc.LsFilterApplied = false;
    doc.FilterType = 2;
    AppendResultLines(doc, kJobPassRk);
    EXPECT_EQ(doc.JobRkResults, (ResultLines{"RK :", "RK/  - 0.8000 mm", "Result = ?", "CV = ****"}));
    doc.FilterType = 0;
    AppendResultLines(doc, kJobPassWaviness);
    EXPECT_EQ(doc.JobWavinessResults, (ResultLines{"WAVINESS :", "GAUSSIAN/ 0.8000 -    mm", "Result = ?", "Wfoo = ****"}));
    doc.MotifAMM = 0.1;
    doc.MotifBMM = 0.5;
    AppendResultLines(doc, kJobPassMotif);
    // The motif filter line prints "none" for the cutoffs, followed by the A and B lengths to four
    // decimals.
    EXPECT_EQ(doc.JobMotifResults, (ResultLines{"MOTIF :", "GAUSSIAN/ none             A:  0.1000   B: 0.5000"}));
}

} // namespace
} // namespace rg
