// The bearing curves of an analysis: built whole for the views, or (in the passes of a job) only
// as far as a result asks for them; and the one sort of the roughness that its bearing curve, Rk,
// Rtwi and the probability parameters share. Oracles: the routines that sort for themselves.
#include "DocTestSupport.h"

#include "analysis/params/BearingCurves.h"
#include "analysis/params/PlateauBandRatio.h"
#include "analysis/params/ProbabilityFit.h"
#include "analysis/params/RkFamily.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace rg {
namespace {

using testing::DocFixture;

void SelectOnly(CRugolithDoc& d, std::initializer_list<const char*> names) {
    for (int i = 0; i < d.WorkingParameterCount; ++i) {
        d.WorkingParameters[i].Selected = false;
        for (const char* n : names)
            if (d.WorkingParameters[i].Name == n) d.WorkingParameters[i].Selected = true;
    }
}

const ParameterEntry& Row(const CRugolithDoc& d, const char* name) {
    int index = -1;
    EXPECT_TRUE(d.FindWorkingParameter(name, index)) << name;
    static const ParameterEntry missing;
    return index >= 0 ? d.WorkingParameters[index] : missing;
}

// Roughness with plateaus and deep valleys, rounded to whole nanometres so that many heights tie.
void MakeStratified(DocFixture& f, int n) {
    f.profile.heights.resize(n);
    std::uint64_t s = 99;
    for (int i = 0; i < n; ++i) {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        const double u = static_cast<double>(s >> 11) / 9007199254740992.0;
        double z = 2.0 * std::sin(i * 0.0021) + 0.4 * std::sin(i * 0.09) + 0.1 * u;
        if (u < 0.02) z -= 1.5;
        f.profile.heights[i] = std::round(z * 1000.0) / 1000.0;
    }
    f.profile.spacingUM = 0.5;
}

void SelectAllRows(CRugolithDoc& d) {
    for (auto* table : {&d.PrimaryBearingRatios, &d.RoughnessBearingRatios})
        for (int i = 0; i < kBearingRatioRows; ++i) {
            (*table)[i].Selected = true;
            (*table)[i].DepthUM = 0.2 * (i + 1);
            (*table)[i].OffsetPercent = i;
            (*table)[i].MeanReferenced = i % 2 == 0;
        }
    for (auto* table : {&d.PrimaryHtps, &d.RoughnessHtps})
        for (int i = 0; i < kHtpRows; ++i) {
            (*table)[i].Selected = true;
            (*table)[i].UpperPercent = 5.0 + i;
            (*table)[i].LowerPercent = 60.0 + 2 * i;
        }
}

bool SameBytes(const double* a, const double* b, int n) { return std::memcmp(a, b, sizeof(double) * n) == 0; }

TEST(BearingCurvesOnDemand, PassWithoutCurveResultsBuildsNoCurve) {
    DocFixture f;
    MakeStratified(f, 40000);
    f.doc->BearingCurvesOnDemand = true;
    SelectOnly(*f.doc, {"Ra", "Pq"});
    ASSERT_TRUE(f.Load());
    EXPECT_TRUE(Row(*f.doc, "Ra").Computed);
    EXPECT_FALSE(f.doc->PrimaryBearingValid);
    EXPECT_FALSE(f.doc->RoughnessBearingValid);

    // Whole curves again as soon as the analysis runs for the views.
    f.doc->BearingCurvesOnDemand = false;
    f.doc->RunAnalysis();
    EXPECT_TRUE(f.doc->PrimaryBearingValid);
    EXPECT_TRUE(f.doc->RoughnessBearingValid);
}

// Each kind of request builds what it reads, and every value is the one of a run that builds all.
// A window's analysis fills the roughness curve's normal quantiles beside the sort of its heights:
// they are those of the curve's own length, also when the length changes from one file to the next.
TEST(BearingCurvesOnDemand, WholeRunQuantilesAreThoseOfTheRoughnessCurvesLength) {
    DocFixture f;
    int lastCount = -1;
    for (const int n : {40000, 23456, 40000}) {
        SCOPED_TRACE(n);
        MakeStratified(f, n);
        ASSERT_TRUE(f.Load());
        const CRugolithDoc& d = *f.doc;
        ASSERT_TRUE(d.RoughnessBearingValid);
        const int count = d.RoughnessBearingCount;
        EXPECT_NE(count, lastCount);
        lastCount = count;
        std::vector<double> expected(static_cast<std::size_t>(count));
        FillNormalQuantiles(count, expected.data());
        EXPECT_TRUE(SameBytes(d.RoughnessNormalQuantiles, expected.data(), count));
    }
}

TEST(BearingCurvesOnDemand, EachResultBuildsWhatItReadsWithTheValuesOfAWholeRun) {
    struct Case {
        const char* what;
        std::initializer_list<const char*> names;
        bool roughnessRatioRow;
        bool primaryHtpRow;
        bool primaryExpected;
        bool roughnessExpected;
    };
    const Case cases[] = {
        {"roughness ratio row", {}, true, false, false, true},
        {"primary Htp row", {}, false, true, true, false},
        {"Rk", {"Rk", "Rvk", "Rmr2"}, false, false, false, true},
        {"Rtwi", {"Rtwi"}, false, false, false, true},
        {"probability", {"Rpq", "Rmq"}, false, false, false, true},
    };
    DocFixture whole;
    MakeStratified(whole, 40000);
    SelectAllRows(*whole.doc);
    ASSERT_TRUE(whole.Load());
    for (const Case& c : cases) {
        DocFixture f;
        f.profile = whole.profile;
        f.doc->BearingCurvesOnDemand = true;
        SelectOnly(*f.doc, c.names);
        if (c.roughnessRatioRow) f.doc->RoughnessBearingRatios[3] = whole.doc->RoughnessBearingRatios[3];
        if (c.primaryHtpRow) f.doc->PrimaryHtps[2] = whole.doc->PrimaryHtps[2];
        ASSERT_TRUE(f.Load()) << c.what;
        EXPECT_EQ(f.doc->PrimaryBearingValid, c.primaryExpected) << c.what;
        EXPECT_EQ(f.doc->RoughnessBearingValid, c.roughnessExpected) << c.what;
        for (const char* name : c.names) {
            EXPECT_TRUE(Row(*f.doc, name).Computed) << c.what << ' ' << name;
            EXPECT_EQ(Row(*f.doc, name).Value, Row(*whole.doc, name).Value) << c.what << ' ' << name;
        }
        if (c.roughnessRatioRow) {
            EXPECT_TRUE(f.doc->RoughnessBearingRatios[3].Computed);
            EXPECT_EQ(f.doc->RoughnessBearingRatios[3].Value, whole.doc->RoughnessBearingRatios[3].Value);
        }
        if (c.primaryHtpRow) {
            EXPECT_TRUE(f.doc->PrimaryHtps[2].Computed);
            EXPECT_EQ(f.doc->PrimaryHtps[2].Value, whole.doc->PrimaryHtps[2].Value);
        }
        if (c.roughnessExpected) {
            EXPECT_TRUE(SameBytes(f.doc->RoughnessBearingCurveHeights, whole.doc->RoughnessBearingCurveHeights,
                                  whole.doc->RoughnessBearingCount));
        }
    }
}

// Rk, Rtwi and the probability values on the shared curve equal those of the routines that
// sort the roughness themselves, to the last bit.
TEST(BearingCurvesOnDemand, SharedSortGivesTheValuesOfTheRoutinesOwnSort) {
    DocFixture f;
    MakeStratified(f, 40000);
    SelectOnly(*f.doc, {"Rk", "Rpk", "Rvk", "Rmr1", "Rmr2", "Rtwi", "Rpq", "Rvq", "Rmq"});
    const ProbabilitySettings before{f.doc->UPLPercent, f.doc->LPLPercent, f.doc->UVLPercent, f.doc->LVLPercent,
                                     f.doc->RxqValleyCountHeightUm, f.doc->RxqMinimumValleyCount,
                                     f.doc->RxqUpperValleyCountPercent, f.doc->RxqLowerValleyCountPercent,
                                     f.doc->RqFittingMethod};
    ASSERT_TRUE(f.Load());
    const CRugolithDoc& d = *f.doc;
    const double* z = d.RoughnessProfile + d.RoughnessFirst;
    const int n = d.RoughnessCount;

    RkValues rk;
    ASSERT_TRUE(ComputeRkFamily(rk, z, n));
    EXPECT_EQ(Row(d, "Rk").Value, rk.rk);
    EXPECT_EQ(Row(d, "Rpk").Value, rk.rpk);
    EXPECT_EQ(Row(d, "Rvk").Value, rk.rvk);
    EXPECT_EQ(Row(d, "Rmr1").Value, rk.mr1);
    EXPECT_EQ(Row(d, "Rmr2").Value, rk.mr2);

    double twi = 0.0;
    ASSERT_TRUE(ParamTwi(z, n, twi));
    EXPECT_EQ(Row(d, "Rtwi").Value, twi);

    ProbabilitySettings settings = before;
    ProbabilityResults p;
    ASSERT_TRUE(ComputeProbabilityParams(p, settings, z, n));
    EXPECT_EQ(Row(d, "Rpq").Value, p.Rpq);
    EXPECT_EQ(Row(d, "Rvq").Value, p.Rvq);
    EXPECT_EQ(Row(d, "Rmq").Value, p.Rmq);
}

} // namespace
} // namespace rg
