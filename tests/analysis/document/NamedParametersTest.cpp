// Parameters computed by name through the document: every catalogue name on ordinary, short and
// flat profiles, the closed forms of a sine through the whole pipeline, the once-per-pass rule,
// recomputation by name, the unknown names and the bearing-ratio and Htp tables.
#include "DocTestSupport.h"
#include "tests/support/OneProcessorChild.h"

#include "analysis/document/DocumentWorkspace.h"
#include "analysis/kernels/RollingCircle.h"
#include "analysis/params/EnvelopeParams.h"
#include "analysis/params/RkFamily.h"
#include "analysis/spatial/MotifAnalysis.h"
#include "analysis/spatial/SpacingParams.h"
#include "analysis/spatial/SweepingParams.h"
#include "analysis/spatial/WindowedWaviness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace rg {
namespace {

using testing::DocFixture;

constexpr double kPi = std::numbers::pi;

const ParameterEntry& Row(const CRugolithDoc& d, const char* name) {
    int index = -1;
    EXPECT_TRUE(d.FindWorkingParameter(name, index)) << name;
    static const ParameterEntry missing;
    return index >= 0 ? d.WorkingParameters[index] : missing;
}

void SelectOnly(CRugolithDoc& d, std::initializer_list<const char*> names) {
    for (int i = 0; i < d.WorkingParameterCount; ++i) {
        d.WorkingParameters[i].Selected = false;
        for (const char* n : names)
            if (d.WorkingParameters[i].Name == n) d.WorkingParameters[i].Selected = true;
    }
}

// A fixed-seed generator, the same on every platform.
double Noise(std::uint64_t& state) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5;
}

// Waviness, roughness and noise: every family has something to measure.
std::vector<double> OrdinaryProfile(int n, double spacingUM) {
    std::vector<double> z(n);
    std::uint64_t seed = 12345;
    for (int i = 0; i < n; ++i) {
        const double x = i * spacingUM * 0.001;  // mm
        z[i] = 4.0 * std::sin(2 * kPi * x / 3.0) + 1.0 * std::sin(2 * kPi * x / 0.06) +
               0.3 * std::sin(2 * kPi * x / 0.013 + 0.4) + 0.2 * Noise(seed) - 1.5 * (std::fmod(x, 0.37) < 0.01);
    }
    return z;
}

struct ProfileCase {
    const char* what;
    std::vector<double> heights;
    double spacingUM;
};

// Every catalogue name through ComputeNamedParameter: found, no message, never a crash, and
// either computed with a finite value or not computed with the value 0.
TEST(NamedParameters, EveryCatalogueNameIsComputedOrReportedNotComputed) {
    const ProfileCase cases[] = {
        {"ordinary", OrdinaryProfile(20000, 0.5), 0.5},
        {"51 points", OrdinaryProfile(51, 0.5), 0.5},
        {"flat", std::vector<double>(4000, 2.5), 0.5},
    };
    for (const ProfileCase& c : cases) {
        for (const bool wxMotif : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (wxMotif ? ", analyser object" : ", procedural motifs"));
            DocFixture f;
            f.profile.heights = c.heights;
            f.profile.spacingUM = c.spacingUM;
            f.doc->FormRemovalType = 0;
            f.doc->UseWXMotif = wxMotif;
            f.doc->SilentMode = true;  // the 51-point profile is too short for the filter
            ASSERT_TRUE(f.Load());
            CRugolithDoc& d = *f.doc;
            int computed = 0;
            for (const CatalogueRow& cat : ParameterCatalogue()) {
                int index = -1;
                ASSERT_TRUE(d.FindWorkingParameter(cat.name, index)) << cat.name;
                ParameterEntry& row = d.WorkingParameters[index];
                row.Selected = false;
                row.Computed = true;  // a marker the computation must overwrite
                row.Value = 12345.0;
                d.ComputeNamedParameter(cat.name);
                EXPECT_TRUE(row.Selected) << cat.name;
                if (row.Computed) {
                    ++computed;
                    EXPECT_TRUE(std::isfinite(row.Value)) << cat.name;
                    EXPECT_NE(row.Value, 12345.0) << cat.name;
                } else {
                    EXPECT_EQ(row.Value, 0.0) << cat.name;
                }
            }
            EXPECT_TRUE(f.host.messages.empty());
            if (std::string(c.what) == "ordinary") {
                // Only Ft (no spline form removed) may be missing on an ordinary profile.
                EXPECT_GE(computed, kCatalogueParameterCount - 1);
                EXPECT_FALSE(Row(d, "Ft").Computed);
            }
            if (std::string(c.what) == "flat") {
                EXPECT_FALSE(Row(d, "Rsm").Computed) << "no profile elements without height";
                EXPECT_FALSE(Row(d, "Rpk/k").Computed) << "no ratio to a zero core depth";
            }
        }
    }
}

// A sine that passes entirely as roughness: the closed forms of the amplitude parameters.
struct SineFixture : DocFixture {
    static constexpr double kA = 1.0;
    static constexpr double kLambdaMM = 0.05;
    static constexpr double kSpacing = 0.5;
    static constexpr int kN = 11200;  // 5.6 mm: seven cutoffs of 0.8 mm

    SineFixture() {
        profile.heights.resize(kN);
        for (int i = 0; i < kN; ++i) profile.heights[i] = 2.0 + kA * std::sin(2 * kPi * i * kSpacing * 0.001 / kLambdaMM);
        profile.spacingUM = kSpacing;
        doc->FormRemovalType = 0;
        doc->LcCutoffMM = 0.8;
        // The Gaussian filter takes the profile as periodic: with whole periods it has no end
        // effects, so the roughness is the sine itself everywhere.
        doc->FilterType = 0;
        for (auto& r : doc->RoughnessBearingRatios) r.Selected = true;
        for (auto& r : doc->PrimaryHtps) r.Selected = true;
        doc->RoughnessHtps[0].Selected = true;
    }
};

TEST(NamedParameters, SineThroughTheWholePipelineMatchesTheClosedForms) {
    SineFixture f;
    ASSERT_TRUE(f.Load());
    const CRugolithDoc& d = *f.doc;
    const double a = SineFixture::kA;
    struct Expected { const char* name; double value; double tolerance; };
    const Expected expected[] = {
        {"Ra", 2 * a / kPi, 2e-3}, {"Rq", a / std::sqrt(2.0), 2e-3}, {"Rt", 2 * a, 5e-3},
        {"Rp", a, 5e-3}, {"Rv", a, 5e-3}, {"Rsk", 0.0, 1e-2}, {"Rku", 1.5, 1e-2},
        {"Rm0", a * a / 2, 3e-3}, {"RzDIN", 2 * a, 5e-3}, {"Rzi", 2 * a, 5e-3}, {"Rmax", 2 * a, 5e-3},
        {"Ry", 2 * a, 5e-3}, {"Rz1max", 2 * a, 5e-3}, {"RzJIS", 2 * a, 5e-3}, {"Rpm", a, 5e-3},
        {"Rvm", a, 5e-3}, {"Rsm", SineFixture::kLambdaMM, 1e-4}, {"Rs", SineFixture::kLambdaMM, 1e-4},
        {"Rc", 2 * a, 5e-3}, {"Ra1", 2 * a / kPi, 2e-3}, {"Ra7", 2 * a / kPi, 2e-3},
        {"Rpc", 10.0 / SineFixture::kLambdaMM, 2.0},  // one peak per wavelength, per cm
        {"Pa", 2 * a / kPi, 2e-3}, {"Pq", a / std::sqrt(2.0), 2e-3}, {"Pt", 2 * a, 5e-3},
        {"Psm", SineFixture::kLambdaMM, 1e-4}, {"Pdsm", SineFixture::kLambdaMM, 1e-9},
    };
    for (const Expected& e : expected) {
        const ParameterEntry& row = Row(d, e.name);
        EXPECT_TRUE(row.Computed) << e.name;
        EXPECT_NEAR(row.Value, e.value, e.tolerance) << e.name;
    }
    // Derived rows agree with the rows they come from.
    EXPECT_NEAR(Row(d, "Rpm/3z").Value, Row(d, "Rpm").Value / Row(d, "R3z").Value, 1e-12);
    EXPECT_NEAR(Row(d, "Rpk+k").Value, Row(d, "Rpk").Value + Row(d, "Rk").Value, 1e-12);
    EXPECT_NEAR(Row(d, "Rk+vk").Value, Row(d, "Rvk").Value + Row(d, "Rk").Value, 1e-12);
    EXPECT_NEAR(Row(d, "Rvo").Value, (100 - Row(d, "Rmr2").Value) * Row(d, "Rvk").Value * 0.005, 1e-12);
    EXPECT_NEAR(Row(d, "Rpk*").Value, Row(d, "Rp").Value - d.RkResults[5], 1e-12);
    EXPECT_TRUE(d.RkValid);
    // The sine's Rzi: one Rz per sampling length in the evaluated roughness.
    EXPECT_GE(d.RziCount, 5);
    for (int i = 0; i < d.RziCount; ++i) EXPECT_NEAR(d.RziValues[i], 2 * a, 5e-3) << i;

    // Bearing ratio: cut 0.5 .. 2.5 µm below the height at 2 % or 5 %. Brute force on the
    // roughness heights: the ratio is that of the run of heights nearest to the cut level (runs of
    // equal heights are long here, 100 samples per period), and near the sine's closed form
    // arccos(c / a) / π.
    ASSERT_EQ(d.SelectedBearingRatioCount, 10);
    std::vector<double> sorted(d.RoughnessProfile + d.RoughnessFirst, d.RoughnessProfile + d.RoughnessLast + 1);
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    const int n = static_cast<int>(sorted.size());
    const double step = 100.0 / n;
    for (const BearingRatioEntry& r : d.RoughnessBearingRatios) {
        SCOPED_TRACE(std::to_string(r.DepthUM) + " below " + std::to_string(r.OffsetPercent) + " %");
        EXPECT_TRUE(r.Computed);
        const double cut = sorted[static_cast<int>(std::lround(r.OffsetPercent / step))] - r.DepthUM;
        if (cut < sorted.back()) {
            EXPECT_EQ(r.Value, 100.0);
            continue;
        }
        int nearest = 0;
        for (int i = 1; i < n; ++i)
            if (std::fabs(sorted[i] - cut) < std::fabs(sorted[nearest] - cut)) nearest = i;
        int lo = nearest, hi = nearest;
        while (lo > 0 && sorted[lo - 1] == sorted[nearest]) --lo;
        while (hi < n - 1 && sorted[hi + 1] == sorted[nearest]) ++hi;
        EXPECT_GE(r.Value, lo * step - 1e-9);
        EXPECT_LE(r.Value, hi * step + 1e-9);
        EXPECT_NEAR(r.Value, 100.0 * std::acos(cut / a) / kPi, 2.5);
    }
    EXPECT_FALSE(d.PrimaryBearingRatios[0].Computed) << "not selected";
    ASSERT_EQ(d.SelectedHtpCount, 11);
    for (const HtpEntry& h : d.PrimaryHtps) {
        EXPECT_TRUE(h.Computed);
        const double expectedHtp = a * (std::cos(kPi * h.UpperPercent / 100) - std::cos(kPi * h.LowerPercent / 100));
        EXPECT_NEAR(h.Value, expectedHtp, 5e-3) << h.UpperPercent << " " << h.LowerPercent;
    }
    EXPECT_TRUE(d.RoughnessHtps[0].Computed);
    EXPECT_NEAR(d.RoughnessHtps[0].Value, a * std::cos(0.1 * kPi), 5e-3);
    EXPECT_FALSE(d.RoughnessHtps[1].Computed);
}

TEST(NamedParameters, OncePerPassComputationsRunOnceForAllTheirRows) {
    SineFixture f;
    ASSERT_TRUE(f.Load());
    CRugolithDoc& d = *f.doc;
    SelectOnly(d, {"Ra1", "Ra1l"});
    const int before = f.host.progressWindowsOpened;
    d.ComputeSelectedParameters();
    // Swept once, aside: no progress window (it could not be cancelled and would not show).
    EXPECT_EQ(f.host.progressWindowsOpened, before);
    EXPECT_TRUE(Row(d, "Ra1").Computed && Row(d, "Ra1l").Computed);
    EXPECT_EQ(Row(d, "Ra1").Value, d.SweepRa1.Value);
    EXPECT_EQ(Row(d, "Ra1l").Value, d.SweepRa1.Location);
}

TEST(NamedParameters, ComputeNamedParameterComputesOnlyThatRowAndLeavesItSelected) {
    SineFixture f;
    ASSERT_TRUE(f.Load());
    CRugolithDoc& d = *f.doc;
    SelectOnly(d, {"Ra"});
    d.ClearParameterValues();
    d.ComputeNamedParameter("rhsc");
    EXPECT_TRUE(Row(d, "Rhsc").Computed);
    EXPECT_TRUE(Row(d, "Rhsc").Selected);
    EXPECT_FALSE(Row(d, "Ra").Computed) << "selected, but not named";
    EXPECT_TRUE(Row(d, "Ra").Selected);
    EXPECT_FALSE(Row(d, "Rq").Selected);
    EXPECT_FALSE(Row(d, "Phsc").Computed);
}

TEST(NamedParameters, NamesAreCaseBlindAndUnknownNamesAreReportedAsData) {
    SineFixture f;
    ASSERT_TRUE(f.Load());
    CRugolithDoc& d = *f.doc;
    const std::vector<std::string> names = {"rA", "Xq%s%n", "Rfoo%d", "Rdsm", "Special", "Whsc", ""};
    d.WorkingParameterCount = static_cast<int>(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        d.WorkingParameters[i] = ParameterEntry{};
        d.WorkingParameters[i].Name = names[i];
        d.WorkingParameters[i].Selected = true;
        d.WorkingParameters[i].Value = 99.0;
    }
    d.WorkingParameters[4].Computed = true;  // "Special" is skipped: left as it is
    f.host.messages.clear();
    d.ComputeSelectedParameters();
    EXPECT_TRUE(d.WorkingParameters[0].Computed);
    EXPECT_NEAR(d.WorkingParameters[0].Value, 2 / kPi, 2e-3);
    ASSERT_EQ(f.host.messages.size(), 2u);
    EXPECT_EQ(f.host.messages[0].text, "Xq%s%n - Unknown profile");
    EXPECT_EQ(f.host.messages[1].text, "Rfoo%d - Unknown parameter");
    for (int i : {1, 2, 3, 5, 6}) {
        EXPECT_FALSE(d.WorkingParameters[i].Computed) << names[i];
        EXPECT_EQ(d.WorkingParameters[i].Value, 0.0) << names[i];
    }
    EXPECT_TRUE(d.WorkingParameters[4].Computed);
    EXPECT_EQ(d.WorkingParameters[4].Value, 99.0);
}

TEST(NamedParameters, RziStoresAtMostItsRoomButAveragesEverySamplingLength) {
    SineFixture f;
    ASSERT_TRUE(f.Load());
    CRugolithDoc& d = *f.doc;
    d.LcCutoffMM = SineFixture::kLambdaMM;  // one period each: 112 sampling lengths
    d.ComputeNamedParameter("Rzi");
    EXPECT_TRUE(Row(d, "Rzi").Computed);
    EXPECT_EQ(d.RziCount, kRziCapacity);
    EXPECT_NEAR(Row(d, "Rzi").Value, 2.0, 5e-3);
}

// Each location in the frame its parameter reports it in, since job results files are read by
// the caller's software: the sweeps (Ra1l, Ra7l, Rpm7l) and Wvddl from the start of the evaluated
// range, Wcvxl from the first profile point, the windowed waviness (Wsegl, Wlslpl, Weslpl) in the
// profile view's frame (x origin included). Moving the range start by 0.5 mm moves only the first.
TEST(NamedParameters, LocationsAreReportedInTheirOwnFrames) {
    // A burst of larger roughness at 3 mm, a waviness dip at 3.2 mm and a bump at 4.2 mm.
    const int n = 12000;
    const double spacing = 0.5;
    std::vector<double> heights(n);
    for (int i = 0; i < n; ++i) {
        const double x = i * spacing * 0.001;
        const double amp = std::fabs(x - 3.0) < 0.4 ? 2.0 : 0.5;
        heights[i] = amp * std::sin(2 * kPi * x / 0.05) - 3.0 * std::exp(-std::pow((x - 3.2) / 0.3, 2)) +
                     3.0 * std::exp(-std::pow((x - 4.2) / 0.3, 2));
    }
    struct Found {
        double ra1l, wvddl, wcvxl, wsegl, wsegl_shifted;
    };
    const auto run = [&](double regionStartMM) {
        DocFixture f;
        f.profile.heights = heights;
        f.profile.spacingUM = spacing;
        f.doc->FormRemovalType = 0;
        f.doc->RegionActive = true;
        f.doc->RegionType = 0;
        f.doc->RegionStartMM = regionStartMM;
        f.doc->WindowWidthForWseg = 1.0;
        EXPECT_TRUE(f.Load());
        CRugolithDoc& d = *f.doc;
        for (const char* name : {"Ra1l", "Wvddl", "Wcvxl", "Wsegl"}) EXPECT_TRUE(Row(d, name).Computed) << name;
        Found r{Row(d, "Ra1l").Value, Row(d, "Wvddl").Value, Row(d, "Wcvxl").Value, Row(d, "Wsegl").Value, 0.0};
        EXPECT_DOUBLE_EQ(d.SweepRa1.Location, r.ra1l);
        // The x origin (an asphere's vertex) moves only what the profile view's frame holds.
        d.XOriginMM = 0.7;
        d.ComputeNamedParameter("Wsegl");
        d.ComputeNamedParameter("Wcvxl");
        d.ComputeNamedParameter("Ra1l");
        r.wsegl_shifted = Row(d, "Wsegl").Value;
        EXPECT_DOUBLE_EQ(Row(d, "Wcvxl").Value, r.wcvxl);
        EXPECT_DOUBLE_EQ(Row(d, "Ra1l").Value, r.ra1l);
        return r;
    };
    const Found a = run(1.0);
    const Found b = run(1.5);
    EXPECT_NEAR(a.ra1l, 2.0, 0.05);  // the burst, 2 mm into the range
    EXPECT_NEAR(b.ra1l, 1.5, 0.05);
    EXPECT_NEAR(a.wvddl, 2.2, 0.05);  // the dip
    EXPECT_NEAR(b.wvddl, 1.7, 0.05);
    EXPECT_NEAR(a.wcvxl, 4.2, 0.05);  // the bump, from the first profile point
    EXPECT_NEAR(b.wcvxl, 4.2, 0.05);
    EXPECT_NEAR(a.wsegl, b.wsegl, 0.05);
    EXPECT_NEAR(a.wsegl_shifted, a.wsegl + 0.7, 1e-9);
}

// The window's analysis and a job's build the two envelopes and scan Wseg (in parts) beside the
// other rows: the envelopes, the rows read from them and Wseg are those of one routine at a time.
TEST(NamedParameters, EnvelopesAndWsegBuiltBesideTheOtherRowsGiveTheSameResults) {
    for (const bool job : {false, true}) {
        SCOPED_TRACE(job ? "job" : "window");
        DocFixture f;
        f.profile.heights = OrdinaryProfile(60000, 0.5);
        f.profile.spacingUM = 0.5;
        f.doc->FormRemovalType = 0;
        f.doc->WindowWidthForWseg = 1.0;
        f.doc->ClosingRadiusForWvoid = f.doc->OpeningRadiusForWcvx = 2.0;  // mm
        f.doc->CommandLineMode = job;
        SelectOnly(*f.doc, {"Ra", "Rq", "Wvoid", "Wvdd", "Wvddl", "Wvdc", "Wvdas", "Wvdmp", "Wvdm", "Wvda", "Wcvx",
                            "Wcvxm", "Wcvxl", "Rsm", "Wseg", "Wsegl", "Rcl"});
        ASSERT_TRUE(f.Load());
        CRugolithDoc& d = *f.doc;
        ASSERT_TRUE(d.ClosingEnvelopeValid && d.OpeningEnvelopeValid);
        const int n = d.RoughnessCount;
        const double* z = d.WavinessProfile + d.RoughnessFirst;
        const double spacing = d.WorkingSpacingUM;
        std::vector<double> closing(n), opening(n), negated(n);
        ASSERT_TRUE(RollingCircleEnvelope(z, closing.data(), spacing, n, d.ClosingRadiusForWvoid * 1000.0, nullptr));
        for (int i = 0; i < n; ++i) negated[i] = -z[i];
        ASSERT_TRUE(RollingCircleEnvelope(negated.data(), opening.data(), spacing, n, d.OpeningRadiusForWcvx * 1000.0, nullptr));
        for (double& e : opening) e = -e;
        EXPECT_TRUE(std::equal(closing.begin(), closing.end(), d.ClosingProfile + d.RoughnessFirst));
        EXPECT_TRUE(std::equal(opening.begin(), opening.end(), d.OpeningProfile + d.RoughnessFirst));
        // Every row read from an envelope (computed where the envelope was built) is its routine's value.
        const double* c = closing.data();
        const double* o = opening.data();
        const struct {
            const char* name;
            std::function<bool(double&)> routine;
        } rows[] = {
            {"Wvoid", [&](double& v) { return ParamMeanVoidDepth(z, c, n, v); }},
            {"Wvdd", [&](double& v) { return ParamMaxVoidDepth(z, c, n, v); }},
            {"Wvddl", [&](double& v) { return ParamMaxVoidDepthLocation(z, c, n, spacing, v); }},
            {"Wvdc", [&](double& v) { return ParamVoidCount(z, c, n, spacing, v); }},
            {"Wvdas", [&](double& v) { return ParamMeanVoidAspect(z, c, n, spacing, v); }},
            {"Wvdmp", [&](double& v) { return ParamMeanVoidWidth(z, c, n, spacing, v); }},
            {"Wvdm", [&](double& v) { return ParamMeanVoidMaxDepth(z, c, n, v); }},
            {"Wvda", [&](double& v) { return ParamMeanVoidArea(z, c, n, spacing, v); }},
            {"Wcvx", [&](double& v) { return ParamMaxConvexity(z, o, n, v); }},
            {"Wcvxm", [&](double& v) { return ParamMeanConvexityHeight(z, o, n, v); }},
            {"Wcvxl", [&](double& v) {
                 const bool ok = ParamMaxConvexityLocation(z, o, n, spacing, v);
                 v += d.RoughnessFirst * spacing * 0.001;  // from the first profile point
                 return ok;
             }},
        };
        for (const auto& row : rows) {
            double v = 0.0;
            const bool valid = row.routine(v) && std::isfinite(v);
            EXPECT_EQ(Row(d, row.name).Computed, valid) << row.name;
            EXPECT_EQ(Row(d, row.name).Value, valid ? v : 0.0) << row.name;
        }
        EXPECT_TRUE(Row(d, "Wvoid").Computed && Row(d, "Wcvx").Computed && Row(d, "Wcvxl").Computed);
        double wseg = 0.0, at = 0.0;
        ASSERT_TRUE(ParamWsegInParts(z, n, spacing * 0.001, d.WindowWidthForWseg, nullptr, &wseg, &at, 1));
        EXPECT_EQ(Row(d, "Wseg").Value, wseg);
        for (const char* name : {"Ra", "Rq", "Wvdd", "Rsm", "Wsegl", "Rcl"}) EXPECT_TRUE(Row(d, name).Computed) << name;
    }
}

// 60,000 points at 0.5 µm with the windows of Wseg and the largest slopes short enough for them.
void UseOrdinaryProfileWithShortWindows(DocFixture& f) {
    f.profile.heights = OrdinaryProfile(60000, 0.5);
    f.profile.spacingUM = 0.5;
    f.doc->FormRemovalType = 0;
    f.doc->WindowWidthForWseg = 1.0;
    f.doc->AsphereSlopeWindowMM = 0.5;
}

// The window's analysis computes the sweeps, the largest slopes, the core-roughness family and
// the probability fit beside the other rows, a job in turn: every value and location, and the
// limits the fit settles on, are the same either way.
TEST(NamedParameters, SweepsSlopesAndRkComputedBesideTheOtherRowsGiveTheSameResults) {
    DocFixture f;
    UseOrdinaryProfileWithShortWindows(f);
    ASSERT_TRUE(f.Load());
    CRugolithDoc& d = *f.doc;
    const std::vector<const char*> names = {"Ra1",   "Ra1l",  "Ra7",   "Ra7l",  "Rpm7",  "Rpm7l", "Wseg",
                                            "Wsegl", "Wlslp", "Wlslpl", "Weslp", "Weslpl", "Rk",   "Rpk",
                                            "Rvk",   "Rmr1",  "Rmr2",  "Rpk*",  "Rvk*",  "Rvo",   "Rpk/k",
                                            "Rq",    "Rsm",   "Rtwi",  "Rpq",   "Rvq",   "Rmq"};
    for (const char* name : names) {
        int index = -1;
        ASSERT_TRUE(d.FindWorkingParameter(name, index)) << name;
        d.WorkingParameters[index].Selected = true;
    }
    struct Result {
        bool computed;
        double value;
    };
    const std::array<double, 4> limits = {d.UPLPercent, d.LPLPercent, d.UVLPercent, d.LVLPercent};
    const auto run = [&](bool job) {
        // Each run fits the probability curve afresh, from the same limits.
        d.RxqValid = false;
        d.UPLPercent = limits[0], d.LPLPercent = limits[1], d.UVLPercent = limits[2], d.LVLPercent = limits[3];
        d.CommandLineMode = job;
        d.ComputeSelectedParameters();
        std::vector<Result> results;
        for (const char* name : names) results.push_back({Row(d, name).Computed, Row(d, name).Value});
        for (const double limit : {d.UPLPercent, d.LPLPercent, d.UVLPercent, d.LVLPercent, d.RxqIntercept1})
            results.push_back({true, limit});
        return results;
    };
    const std::vector<Result> inTurn = run(true);
    const std::vector<Result> aside = run(false);
    ASSERT_EQ(aside.size(), inTurn.size());
    for (std::size_t i = 0; i < aside.size(); ++i) {
        const char* what = i < names.size() ? names[i] : "a limit or intercept of the probability fit";
        EXPECT_EQ(aside[i].computed, inTurn[i].computed) << what;
        EXPECT_EQ(aside[i].value, inTurn[i].value) << what;
    }
    for (const char* name : {"Ra1l", "Rpm7l", "Wsegl", "Wlslpl", "Weslpl", "Rk", "Rvo", "Rpq"})
        EXPECT_TRUE(Row(d, name).Computed) << name;

    // The values are the routines' own.
    const double* z = d.RoughnessProfile + d.RoughnessFirst;
    const int n = d.RoughnessCount;
    const double spacingMM = d.WorkingSpacingUM * 0.001;
    double value = 0.0, location = 0.0;
    ASSERT_TRUE(ParamSweepingRpm(z, n, 7, d.LcCutoffMM, spacingMM, nullptr, &value, &location));
    EXPECT_EQ(Row(d, "Rpm7").Value, value);
    EXPECT_EQ(Row(d, "Rpm7l").Value, location);
    ASSERT_TRUE(ParamLargestLocalSlope(d.WavinessProfile + d.RoughnessFirst, n, spacingMM, d.AsphereSlopeWindowMM,
                                       nullptr, &value, &location));
    EXPECT_EQ(Row(d, "Wlslp").Value, value);
    RkValues rk;
    ASSERT_TRUE(ComputeRkFamily(rk, z, n));
    EXPECT_EQ(Row(d, "Rk").Value, rk.rk);
    EXPECT_EQ(Row(d, "Rmr2").Value, rk.mr2);
}

// The work memory committed ahead of a fresh process's first load is what its analysis uses: it
// grows no array of its own, and every row comes out as it does without.
TEST(NamedParameters, WorkMemoryCommittedAheadServesTheAnalysisAndChangesNoValue) {
    DocFixture ahead, plain;
    for (DocFixture* f : {&ahead, &plain}) {
        f->profile.heights = OrdinaryProfile(60000, 0.5);
        f->profile.spacingUM = 0.5;
    }
    ahead.doc->CommitWorkMemory();
    KernelWorkspace& kernels = ahead.doc->Workspace().kernels;
    const std::size_t limit = kMaxProfilePoints;
    const long double* bands = kernels.Bands(limit);
    const double* transform = kernels.Doubles(WorkSlot::FftZeroImag, 2 * limit);
    const double* angles = ahead.doc->Workspace().slopeAngles.Ensure(limit);
    const double* lsKept = ahead.doc->Workspace().lsOutput.Ensure(limit);
    ASSERT_TRUE(ahead.Load());
    ASSERT_TRUE(plain.Load());
    EXPECT_EQ(kernels.Bands(limit), bands);
    EXPECT_EQ(kernels.Doubles(WorkSlot::FftZeroImag, 2 * limit), transform);
    EXPECT_EQ(ahead.doc->Workspace().slopeAngles.Ensure(limit), angles);
    EXPECT_EQ(ahead.doc->Workspace().lsOutput.Ensure(limit), lsKept);
    ASSERT_EQ(ahead.doc->WorkingParameterCount, plain.doc->WorkingParameterCount);
    int computed = 0;
    for (int i = 0; i < ahead.doc->WorkingParameterCount; ++i) {
        const ParameterEntry& a = ahead.doc->WorkingParameters[i];
        const ParameterEntry& b = plain.doc->WorkingParameters[i];
        EXPECT_EQ(a.Computed, b.Computed) << a.Name;
        if (a.Computed && b.Computed) {
            EXPECT_EQ(a.Value, b.Value) << a.Name;
        }
        computed += a.Computed ? 1 : 0;
    }
    EXPECT_GT(computed, 10);
}

// The window's analysis computes the motifs and the first correlation length beside the other
// rows: values and motif polylines are those of the routines called one at a time, in the first
// analysis and in the next.
TEST(NamedParameters, MotifsAndCorrelationLengthComputedBesideTheOtherRowsGiveTheSameResults) {
    DocFixture f;
    f.profile.heights = OrdinaryProfile(60000, 0.5);
    f.profile.spacingUM = 0.5;
    f.doc->FormRemovalType = 0;
    SelectOnly(*f.doc, {"Ra", "R", "Rx", "AR", "Wte", "W", "Wx", "AW", "Rcl", "Rq"});
    ASSERT_TRUE(f.Load());
    CRugolithDoc& d = *f.doc;
    ASSERT_FALSE(d.CommandLineMode);

    MotifConstants constants;
    constants.aMM = d.MotifAMM;
    constants.bMM = d.MotifBMM;
    constants.useAnalyzerObject = d.UseWXMotif;
    constants.shortMotifCombination = d.UseWXShortMotifCombination;
    const int capacity = kMaxProfilePoints;
    std::vector<double> rx(capacity), rz(capacity), wx(capacity), wz(capacity);
    MotifDrawList roughness{rx.data(), rz.data(), capacity, 0, false};
    MotifDrawList waviness{wx.data(), wz.data(), capacity, 0, false};
    MotifResults expected;
    const double spacing = d.WorkingSpacingUM;
    ComputeMotifParameters(d.PrimaryProfile + d.PrimaryFirst, d.PrimaryCount, spacing,
                           d.PrimaryFirst * spacing + d.XOriginMM * 1000.0, constants, expected, roughness, waviness);
    double rcl = 0.0;
    const bool rclValid = ParamCorrelationLength(d.RoughnessProfile + d.RoughnessFirst, d.RoughnessCount, spacing,
                                                 37.0, &rcl, nullptr);

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        if (pass == 1) d.RunAnalysis();
        const char* motifs[] = {"R", "Rx", "AR", "Wte", "W", "Wx", "AW"};
        for (int k = 0; k < kMotifValueCount; ++k) {
            const bool valid = expected.valid[k] && std::isfinite(expected.value[k]) && expected.value[k] != kMotifMarker;
            EXPECT_EQ(Row(d, motifs[k]).Computed, valid) << motifs[k];
            EXPECT_EQ(Row(d, motifs[k]).Value, valid ? expected.value[k] : 0.0) << motifs[k];
        }
        EXPECT_TRUE(Row(d, "R").Computed);
        ASSERT_EQ(d.RoughnessMotifValid, roughness.valid);
        ASSERT_EQ(d.RoughnessMotifCount, roughness.count);
        ASSERT_EQ(d.WavinessMotifValid, waviness.valid);
        ASSERT_EQ(d.WavinessMotifCount, waviness.count);
        EXPECT_GT(roughness.count, 0);
        EXPECT_TRUE(std::equal(rx.begin(), rx.begin() + roughness.count, d.RoughnessMotifX));
        EXPECT_TRUE(std::equal(rz.begin(), rz.begin() + roughness.count, d.RoughnessMotifZ));
        EXPECT_TRUE(std::equal(wx.begin(), wx.begin() + waviness.count, d.WavinessMotifX));
        EXPECT_TRUE(std::equal(wz.begin(), wz.begin() + waviness.count, d.WavinessMotifZ));
        EXPECT_EQ(Row(d, "Rcl").Computed, rclValid);
        EXPECT_EQ(Row(d, "Rcl").Value, rclValid ? rcl : 0.0);
    }
}

// Every catalogue row of a window's analysis and of a job's, with the bearing-ratio and Htp rows.
struct EveryRow {
    bool computed = false;
    double value = 0.0;
};
std::vector<EveryRow> AnalyseEveryRow(bool job) {
    DocFixture f;
    UseOrdinaryProfileWithShortWindows(f);
    f.doc->CommandLineMode = job;
    for (auto* table : {&f.doc->PrimaryBearingRatios, &f.doc->RoughnessBearingRatios})
        for (auto& r : *table) r.Selected = true;
    for (auto* table : {&f.doc->PrimaryHtps, &f.doc->RoughnessHtps})
        for (auto& r : *table) r.Selected = true;
    CRugolithDoc& d = *f.doc;
    for (int i = 0; i < d.WorkingParameterCount; ++i) d.WorkingParameters[i].Selected = true;
    std::vector<EveryRow> rows;
    if (!f.Load()) return rows;
    for (int i = 0; i < d.WorkingParameterCount; ++i)
        rows.push_back({d.WorkingParameters[i].Computed, d.WorkingParameters[i].Value});
    for (auto* table : {&d.PrimaryBearingRatios, &d.RoughnessBearingRatios})
        for (const auto& r : *table) rows.push_back({r.Computed, r.Value});
    for (auto* table : {&d.PrimaryHtps, &d.RoughnessHtps})
        for (const auto& r : *table) rows.push_back({r.Computed, r.Value});
    rows.push_back({d.RoughnessMotifValid, static_cast<double>(d.RoughnessMotifCount)});
    rows.push_back({d.PrimaryBearingValid, d.PrimaryAmplitudeDensity[d.PrimaryBearingCount / 2]});
    return rows;
}

// A process that may run on one processor computes nothing aside and nothing in parts: neither
// a window's analysis nor a job's starts a thread, and every row has the value it has where the
// helpers run.
TEST(NamedParameters, OnOneProcessorNoThreadStartsAndEveryRowIsTheSame) {
    for (const bool job : {false, true}) {
        SCOPED_TRACE(job ? "job" : "window");
        const std::vector<EveryRow> helped = AnalyseEveryRow(job);
        ASSERT_GT(helped.size(), 100u);
        const test::OneProcessorRun run = test::RunOnOneProcessorWithoutThreads([&] {
            const std::vector<EveryRow> alone = AnalyseEveryRow(job);
            bool same = alone.size() == helped.size();
            for (std::size_t i = 0; same && i < alone.size(); ++i) {
                if (alone[i].computed == helped[i].computed && alone[i].value == helped[i].value) continue;
                std::fprintf(stderr, "row %zu: %d %.17g on one processor, %d %.17g with helpers\n", i,
                             alone[i].computed, alone[i].value, helped[i].computed, helped[i].value);
                same = false;
            }
            return same;
        });
        if (run.outcome == test::OneProcessorOutcome::CannotRestrict) GTEST_SKIP() << "no affinity or system-call filter here";
        EXPECT_EQ(run.outcome, test::OneProcessorOutcome::Finished)
                << (run.outcome == test::OneProcessorOutcome::WorkFailed ? "a row differs" : run.Describe());
    }
}

TEST(NamedParameters, EnvelopeIsBuiltOnceAndSharedByItsFamily) {
    SineFixture f;
    ASSERT_TRUE(f.Load());
    CRugolithDoc& d = *f.doc;
    EXPECT_TRUE(d.ClosingEnvelopeValid);
    EXPECT_TRUE(d.OpeningEnvelopeValid);
    // The closing envelope never lies below the waviness, the opening never above it.
    for (int i = d.RoughnessFirst; i <= d.RoughnessLast; i += 97) {
        ASSERT_GE(d.ClosingProfile[i], d.WavinessProfile[i]) << i;
        ASSERT_LE(d.OpeningProfile[i], d.WavinessProfile[i]) << i;
    }
    // A changed radius takes effect only once the flag is cleared, as the radius commands do.
    const double wvdd = Row(d, "Wvdd").Value;
    d.ClosingRadiusForWvoid = 0.001;
    d.ComputeNamedParameter("Wvdd");
    EXPECT_EQ(Row(d, "Wvdd").Value, wvdd);
    d.ClosingEnvelopeValid = false;
    d.ComputeNamedParameter("Wvdd");
    EXPECT_TRUE(d.ClosingEnvelopeValid);
}

TEST(NamedParameters, ProbabilityFitIsReusedWhileItStands) {
    SineFixture f;
    ASSERT_TRUE(f.Load());
    CRugolithDoc& d = *f.doc;
    ASSERT_TRUE(d.RxqValid);
    EXPECT_TRUE(Row(d, "Rpq").Computed && Row(d, "Rvq").Computed && Row(d, "Rmq").Computed);
    EXPECT_EQ(Row(d, "Rpq").Value, d.RxqRpq);
    // A fit the user adjusted (the probability dialog writes the results) is what the row shows.
    d.RxqRpq = 0.125;
    d.ComputeNamedParameter("Rpq");
    EXPECT_EQ(Row(d, "Rpq").Value, 0.125);
}

TEST(NamedParameters, FtIsTheSplineFormHeightOnlyWhenThatFormWasRemoved) {
    SineFixture f;
    ASSERT_TRUE(f.Load());
    CRugolithDoc& d = *f.doc;
    d.FormSplineRangeUM = 4.5;  // left from an earlier spline form removal
    d.FormRemovalType = 5;      // chosen, but this run removed the mean instead
    d.AppliedFormType = 0;
    d.ComputeNamedParameter("Ft");
    EXPECT_FALSE(Row(d, "Ft").Computed);
    d.AppliedFormType = 5;
    d.ComputeNamedParameter("Ft");
    EXPECT_TRUE(Row(d, "Ft").Computed);
    EXPECT_EQ(Row(d, "Ft").Value, 4.5);
}

TEST(NamedParameters, MotifsNeedAPrimaryProfileInEveryRunMode) {
    SineFixture f;
    f.doc->UseWXMotif = true;
    ASSERT_TRUE(f.Load());
    CRugolithDoc& d = *f.doc;
    EXPECT_TRUE(Row(d, "R").Computed);
    EXPECT_NEAR(Row(d, "R").Value, 2.0, 0.1);
    d.ProfilesFiltered = false;  // as after a run that stopped before filtering
    d.ComputeNamedParameter("R");
    EXPECT_FALSE(Row(d, "R").Computed);
    EXPECT_EQ(Row(d, "R").Value, 0.0);
}

} // namespace
} // namespace rg
