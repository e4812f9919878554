#pragma once
// A roughness probability curve of two straight lines for the probability dialog's tests.
#include "analysis/params/NormalDistribution.h"
#include "interfaces/CommandDialogs.h"

namespace rg::test {

// Descending heights z = -0.4 q on the plateau and z = -2.5 q + c past 70 %, the lines meeting
// there; the limits 5, 40, 80 and 99 % with their quantiles.
inline ProbabilityDialogData TwoLineProbabilityData(int n = 3000) {
    ProbabilityDialogData d;
    const double breakQ = InverseNormalCdf(0.7);
    for (int j = 0; j < n; ++j) {
        const double q = InverseNormalCdf((j + 1.0) / (n + 1.0));
        d.quantiles.push_back(q);
        d.sortedHeights.push_back(q < breakQ ? -0.4 * q : -2.5 * q + 2.1 * breakQ);
    }
    d.roughness = d.sortedHeights;
    d.yMaxUM = 4.0;
    d.yMinUM = -8.0;
    ProbabilityFitState& f = d.fit;
    f.UplPercent = 5;
    f.LplPercent = 40;
    f.UvlPercent = 80;
    f.LvlPercent = 99;
    f.UplQuantile = InverseNormalCdf(0.05);
    f.LplQuantile = InverseNormalCdf(0.40);
    f.UvlQuantile = InverseNormalCdf(0.80);
    f.LvlQuantile = InverseNormalCdf(0.99);
    return d;
}

} // namespace rg::test
