// Every routine on a flat profile and on a 51-point profile: nothing crashes, and a value that is
// undefined is reported as not computed (false) with the value 0.
#include "analysis/params/BearingCurves.h"
#include "analysis/params/CountParams.h"
#include "analysis/params/EnvelopeParams.h"
#include "analysis/params/HeightParams.h"
#include "analysis/params/PlateauBandRatio.h"
#include "analysis/params/ProbabilityFit.h"
#include "analysis/params/RkFamily.h"

#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace rg {
namespace {

// Holds one routine's result: its label, the flag it returned and the value it wrote.
struct Outcome {
    const char* name;
    bool ok;
    double value;
};

// Calls every parameter routine on the same heights in a fixed order, sharing v as the output. The
// profile also serves as both its closing and its opening envelope.
std::vector<Outcome> RunAll(const std::vector<double>& z) {
    const int n = static_cast<int>(z.size());
    const double* p = z.data();
    std::vector<Outcome> out;
    double v;
    // The routine in add's argument runs before the body, so the recorded v is that routine's
    // output.
    auto add = [&](const char* name, bool ok) { out.push_back({name, ok, v}); };
    add("Rt", ParamPeakToValley(p, n, v));
    add("Rp", ParamMaxPeakHeight(p, n, v));
    add("Rv", ParamMaxValleyDepth(p, n, v));
    add("Ra", ParamMeanAbsHeight(p, n, v));
    add("Rq", ParamRmsHeight(p, n, v));
    add("Rsk", ParamSkewness(p, n, v));
    add("Rku", ParamKurtosis(p, n, v));
    add("Rm0", ParamZerothMoment(p, n, v));
    add("Wtc", ParamLocalPeakToValley(p, n, v));
    add("Wpl", ParamLeftEndPeak(p, n, 1.0, 0.01, v));
    add("Wpr", ParamRightEndPeak(p, n, 1.0, 0.01, v));
    add("Rtwi", ParamTwi(p, n, v));
    add("Rhsc", CountUpCrossings(p, n, 0.0, v));
    add("Rvc", CountValleysBelowLevel(p, n, 0.0, v));
    add("Rpc", ParamPeakCount(p, n, 0.001, 1.0, v));

    RkValues rk;
    v = 0;
    const bool rkOk = ComputeRkFamily(rk, p, n);
    // Rk's value is read from the result struct instead of from v.
    v = rk.rk;
    add("Rk", rkOk);

    // The profile as its own closing and opening envelope.
    add("Wvoid", ParamMeanVoidDepth(p, p, n, v));
    add("Wvdd", ParamMaxVoidDepth(p, p, n, v));
    add("Wvdc", ParamVoidCount(p, p, n, 1.0, v));
    add("Wvdas", ParamMeanVoidAspect(p, p, n, 1.0, v));
    add("Wvdm", ParamMeanVoidMaxDepth(p, p, n, v));
    add("Wvdmp", ParamMeanVoidWidth(p, p, n, 1.0, v));
    add("Wvda", ParamMeanVoidArea(p, p, n, 1.0, v));
    add("Wcvx", ParamMaxConvexity(p, p, n, v));
    add("Wcvxm", ParamMeanConvexityHeight(p, p, n, v));

    for (int method : {0, 1, 2}) {
        ProbabilitySettings s;
        s.Method = method;
        ProbabilityResults r;
        const bool ok = ComputeProbabilityParams(r, s, p, n);
        // The five outputs are summed so that the finiteness check, and the zero check on failure,
        // cover them together.
        v = r.Rpq + r.Rvq + r.Rmq + r.Intercept1 + r.Intercept2;
        add(method == 0 ? "Rxq automatic" : method == 1 ? "Rxq manual" : "Rxq valley", ok);
    }

    std::vector<double> sorted(n), ratios(n), density(n), quantiles(n);
    // BuildBearingCurve never writes v, so v is cleared to keep the recorded value finite and 0.
    v = 0;
    add("bearing", BuildBearingCurve(p, n, sorted.data(), ratios.data(), density.data(), quantiles.data()));
    // Density finiteness is checked directly, for every input given to RunAll.
    for (double d : density) EXPECT_TRUE(std::isfinite(d));
    v = MaterialRatioAtDepth(sorted.data(), n, BearingRatioStep(n), 10, 0.5, false);
    // These two routines return values, not flags, so "ok" here only means the value is finite.
    add("Rmr", std::isfinite(v));
    v = HeightBetweenMaterialRatios(sorted.data(), n, BearingRatioStep(n), 10, 50);
    add("RHtp", std::isfinite(v));
    return out;
}

// Finds the outcome by name, then checks its flag, that its value is finite, and that a value that
// was not computed is 0. A name that is not found is reported as a failure.
void Expect(const std::vector<Outcome>& got, const char* name, bool ok) {
    for (const auto& o : got) {
        if (std::string(o.name) != name) continue;
        EXPECT_EQ(o.ok, ok) << name;
        EXPECT_TRUE(std::isfinite(o.value)) << name;
        if (!o.ok) {
            EXPECT_EQ(o.value, 0.0) << name;
        }
        return;
    }
    ADD_FAILURE() << "no outcome " << name;
}

TEST(DegenerateProfiles, FlatProfile) {
    const auto got = RunAll(std::vector<double>(1000, 0.0));
    for (const char* computed : {"Rt", "Rp", "Rv", "Ra", "Rq", "Rsk", "Rku", "Rm0", "Wpl", "Wpr", "Rtwi", "Rhsc",
                                 "Rvc", "Rpc", "Rk", "Wvoid", "Wvdd", "Wvdc", "Wcvx", "bearing", "Rmr", "RHtp"})
        Expect(got, computed, true);
    // No extrema, no voids, no convex features, and a probability plot without two lines.
    for (const char* undefined : {"Wtc", "Wvdas", "Wvdm", "Wvdmp", "Wvda", "Wcvxm", "Rxq automatic", "Rxq manual",
                                  "Rxq valley"})
        Expect(got, undefined, false);
    // Every computed value of a flat profile is 0, except the ratios: all heights lie in the
    // densest band (Rtwi 100 %) and a cut below them bears everything (100 %).
    for (const auto& o : got) {
        const std::string name = o.name;
        // Rtwi and Rmr are 100 on a flat profile, so they are excluded from the zero check.
        if (o.ok && name != "Rtwi" && name != "Rmr") {
            EXPECT_EQ(o.value, 0.0) << name;
        }
    }
}

TEST(DegenerateProfiles, FiftyOnePoints) {
    const auto got = RunAll(test::Gaussian(51, 1.0, 51));
    for (const char* computed : {"Rt", "Rq", "Rsk", "Rku", "Wtc", "Wpl", "Wpr", "Rtwi", "Rhsc", "Rpc", "bearing",
                                 "Rxq manual"})
        Expect(got, computed, true);
    // The automatic and valley fits need more than 100 heights.
    Expect(got, "Rxq automatic", false);
    Expect(got, "Rxq valley", false);
    // Every outcome must be finite, including those not listed above.
    for (const auto& o : got) EXPECT_TRUE(std::isfinite(o.value)) << o.name;
}

} // namespace
} // namespace rg
