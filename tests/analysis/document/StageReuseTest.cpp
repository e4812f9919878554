// The analyses of a job take over the form removal, the λs filter and the spectrum of the analysis
// before when their inputs are unchanged. Oracle: a document that computes every stage afresh,
// run through the same sequence of settings; every buffer and value must be the same to the bit.
#include "DocTestSupport.h"

#include "analysis/spatial/SlopeParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace rg {
namespace {

using testing::DocFixture;

struct PassSettings {
    const char* what;
    int filterType;
    double lsCutoffMM;
    double lcCutoffMM;
    int formType;
};

void Apply(CRugolithDoc& d, const PassSettings& p) {
    d.FilterType = p.filterType;
    d.LsCutoffMM = p.lsCutoffMM;
    d.LcCutoffMM = p.lcCutoffMM;
    d.FormRemovalType = p.formType;
}

bool Same(const double* a, const double* b, int first, int count) {
    return count >= 0 && std::memcmp(a + first, b + first, sizeof(double) * static_cast<std::size_t>(count)) == 0;
}

void ExpectSameAnalysis(const CRugolithDoc& got, const CRugolithDoc& fresh, const std::string& what) {
    EXPECT_EQ(got.AppliedFormType, fresh.AppliedFormType) << what;
    EXPECT_EQ(got.WorkingSpacingUM, fresh.WorkingSpacingUM) << what;
    EXPECT_EQ(got.LineSlope, fresh.LineSlope) << what;
    EXPECT_EQ(got.FormMeanUM, fresh.FormMeanUM) << what;
    EXPECT_EQ(got.LsFilterApplied, fresh.LsFilterApplied) << what;
    EXPECT_EQ(got.RawHighestPeak.Valid, fresh.RawHighestPeak.Valid) << what;
    EXPECT_EQ(got.RawHighestPeak.Value, fresh.RawHighestPeak.Value) << what;
    EXPECT_EQ(got.RawDeepestValley.Value, fresh.RawDeepestValley.Value) << what;
    ASSERT_EQ(got.PrimaryFirst, fresh.PrimaryFirst) << what;
    ASSERT_EQ(got.PrimaryCount, fresh.PrimaryCount) << what;
    ASSERT_EQ(got.RoughnessFirst, fresh.RoughnessFirst) << what;
    ASSERT_EQ(got.RoughnessCount, fresh.RoughnessCount) << what;
    EXPECT_TRUE(Same(got.FormRemovedProfile, fresh.FormRemovedProfile, got.EvalFirst, got.EvalCount)) << what;
    EXPECT_TRUE(Same(got.PrimaryProfile, fresh.PrimaryProfile, got.PrimaryFirst, got.PrimaryCount)) << what;
    EXPECT_TRUE(Same(got.WavinessProfile, fresh.WavinessProfile, got.PrimaryFirst, got.RoughnessFirst - got.PrimaryFirst +
                                                                                       got.RoughnessCount))
            << what;
    EXPECT_TRUE(Same(got.RoughnessProfile, fresh.RoughnessProfile, got.RoughnessFirst, got.RoughnessCount)) << what;
    ASSERT_EQ(got.SpectrumValid, fresh.SpectrumValid) << what;
    ASSERT_EQ(got.SpectrumCount, fresh.SpectrumCount) << what;
    EXPECT_EQ(got.SpectrumMaxAmplitude, fresh.SpectrumMaxAmplitude) << what;
    EXPECT_TRUE(Same(got.SpectrumAmplitude, fresh.SpectrumAmplitude, 0, got.SpectrumCount)) << what;
    EXPECT_TRUE(Same(got.SpectrumWavelength, fresh.SpectrumWavelength, 0, got.SpectrumCount)) << what;
    for (int i = 0; i < got.WorkingParameterCount; ++i) {
        EXPECT_EQ(got.WorkingParameters[i].Computed, fresh.WorkingParameters[i].Computed)
                << what << ' ' << got.WorkingParameters[i].Name;
        EXPECT_EQ(got.WorkingParameters[i].Value, fresh.WorkingParameters[i].Value)
                << what << ' ' << got.WorkingParameters[i].Name;
    }
}

// The same profile and first settings in both; only the first takes stages over.
void PrepareTwins(DocFixture& reused, DocFixture& fresh, const PassSettings& first, bool job) {
    for (DocFixture* f : {&reused, &fresh}) {
        f->MakeProfile(30000, 0.5);
        for (int i = 0; i < 30000; ++i) f->profile.heights[i] += 0.3 * std::sin(0.9 * i) + 0.05 * std::sin(2.7 * i);
        f->doc->CommandLineMode = job;
        Apply(*f->doc, first);
    }
    reused.doc->ReuseUnchangedStages = true;
}

// Both twins take the same change of settings and analyse; the reused one must match the fresh one.
void AnalyseBothAfter(DocFixture& reused, DocFixture& fresh, const PassSettings& p) {
    for (DocFixture* f : {&reused, &fresh}) {
        Apply(*f->doc, p);
        f->doc->RunAnalysis();
    }
    ExpectSameAnalysis(*reused.doc, *fresh.doc, p.what);
}

// The passes of a job in their order (standard, waviness without λs, Rk with the two-pass
// filter, motif), a change of form, of λs and of λc between them, and the closing analysis. The
// Gaussian mean line of one primary profile serves the later passes that filter it alike (the
// two-pass filter's first mean line among them), and never one of another primary or cutoff.
TEST(StageReuse, EveryPassAsIfComputedAfresh) {
    const PassSettings passes[] = {
        {"standard", 0, 0.0025, 0.8, 1},      {"waviness", 0, -99.9, 0.8, 1},
        {"rk", 2, 0.0025, 0.8, 1},            {"motif", 0, 0.0025, 0.8, 1},
        {"closing", 0, 0.0025, 0.8, 1},       {"mean form", 0, 0.0025, 0.8, 0},
        {"other lambda-s", 1, 0.008, 0.8, 0}, {"gaussian, other lambda-s", 0, 0.008, 0.8, 0},
        {"rk, other lambda-c", 2, 0.008, 0.25, 0}, {"gaussian, other lambda-c", 0, 0.008, 0.25, 0},
        {"waviness again", 0, -99.9, 0.25, 0}, {"rk, same primary", 2, 0.008, 0.25, 0},
        {"back to line", 0, 0.0025, 0.25, 1},
    };
    DocFixture reused, fresh;
    PrepareTwins(reused, fresh, passes[0], true);
    ASSERT_TRUE(reused.Load());
    ASSERT_TRUE(fresh.Load());
    ExpectSameAnalysis(*reused.doc, *fresh.doc, passes[0].what);
    for (const PassSettings& p : passes) AnalyseBothAfter(reused, fresh, p);

    // A new profile is never mistaken for the one before.
    for (DocFixture* f : {&reused, &fresh}) {
        for (double& h : f->profile.heights) h = -h;
        Apply(*f->doc, passes[0]);
        ASSERT_TRUE(f->Load());
    }
    ExpectSameAnalysis(*reused.doc, *fresh.doc, "new profile");
}

// The window's analyses after changes of settings take over what the change left alone; heights
// that changed (an inversion, a load) are never mistaken for the ones before.
TEST(StageReuse, TheWindowsAnalysesAsIfComputedAfresh) {
    const PassSettings changes[] = {
        {"filter type", 0, 0.0025, 0.8, 1}, {"cut-off", 0, 0.0025, 2.5, 1}, {"lambda-s", 0, 0.008, 2.5, 1},
        {"mean form", 1, 0.008, 0.8, 0},    {"line again", 1, 0.0025, 0.8, 1},
    };
    DocFixture reused, fresh;
    PrepareTwins(reused, fresh, {"spline", 1, 0.0025, 0.8, 1}, false);
    ASSERT_TRUE(reused.Load());
    ASSERT_TRUE(fresh.Load());
    for (const PassSettings& p : changes) AnalyseBothAfter(reused, fresh, p);
    for (DocFixture* f : {&reused, &fresh}) {
        for (int i = 0; i < f->doc->PointCount; ++i) f->doc->RawProfile[i] = -f->doc->RawProfile[i];
        f->doc->RawProfileChanged();
        f->doc->RunAnalysis();
    }
    ExpectSameAnalysis(*reused.doc, *fresh.doc, "inverted");
    // Another profile of the same length through the load path.
    for (DocFixture* f : {&reused, &fresh}) {
        for (double& h : f->profile.heights) h = 0.5 * h + 1.0;
        ASSERT_TRUE(f->Load());
    }
    ExpectSameAnalysis(*reused.doc, *fresh.doc, "another profile");
}

// Within one pass the slope angles of a stretch are formed once and shared by Rdq, Rdmn, Rdmd
// and Rdsk (the median on a copy, whatever the order of the rows): the values of the routines
// that form them for themselves.
TEST(StageReuse, SharedSlopeAnglesGiveTheRoutinesValues) {
    DocFixture f;
    f.MakeProfile(20000, 0.5);
    for (int i = 0; i < 20000; ++i) f.profile.heights[i] += 0.2 * std::sin(1.3 * i);
    ASSERT_TRUE(f.Load());
    CRugolithDoc& d = *f.doc;
    // The median first, so that the sums after it would see reordered angles if it had no copy.
    const char* order[] = {"Rdmd", "Rdq", "Rdmn", "Rdsk", "Rm2", "Wdq", "Rm4"};
    std::vector<ParameterEntry> rows;
    for (const char* name : order) {
        int index = -1;
        ASSERT_TRUE(d.FindWorkingParameter(name, index)) << name;
        rows.push_back(d.WorkingParameters[index]);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) d.StoreWorkingParameter(static_cast<int>(i), rows[i]);
    d.WorkingParameterCount = static_cast<int>(rows.size());
    d.ComputeSelectedParameters();
    const double* r = d.RoughnessProfile + d.RoughnessFirst;
    const double* w = d.WavinessProfile + d.RoughnessFirst;
    const int n = d.RoughnessCount;
    const double s = d.WorkingSpacingUM;
    double v = 0.0;
    const auto expect = [&](int row, bool ok) {
        ASSERT_TRUE(ok);
        EXPECT_TRUE(d.WorkingParameters[row].Computed) << order[row];
        EXPECT_EQ(d.WorkingParameters[row].Value, v) << order[row];
    };
    expect(0, ParamMedianSlopeAngle(r, n, s, &v));
    expect(1, ParamRmsSlopeAngle(r, n, s, &v));
    expect(2, ParamMeanSlopeAngle(r, n, s, &v));
    expect(3, ParamSlopeAngleSkewness(r, n, s, &v));
    expect(4, ParamSecondMoment(r, n, s, &v));
    expect(5, ParamRmsSlopeAngle(w, n, s, &v));
    expect(6, ParamFourthMoment(r, n, s, &v));
}

} // namespace
} // namespace rg
