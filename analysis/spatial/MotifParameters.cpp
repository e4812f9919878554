#include "analysis/spatial/MotifAnalysis.h"

#include "analysis/spatial/MotifAnalyzer.h"

#include <cstddef>
#include <vector>

namespace rg {

namespace {

// Four points per motif (peak, valley, valley, peak) from an extreme list, from its first peak on;
// a trailing valley has no motif. The list ends at a whole motif when its room is full.
void FillDrawList(const std::vector<MotifExtreme>& extremes, double x0UM, double spacingUM, MotifDrawList& list) {
    list.count = 0;
    for (std::size_t i = 0; i + 2 < extremes.size();) {
        const MotifExtreme& a = extremes[i];
        const MotifExtreme& v = extremes[i + 1];
        const MotifExtreme& b = extremes[i + 2];
        if (!(a.peak && !v.peak && b.peak)) {
            ++i;
            continue;
        }
        if (list.count + 4 > list.room) break;
        const double xa = (x0UM + spacingUM * a.index) * 0.001, xb = (x0UM + spacingUM * b.index) * 0.001;
        const double px[4] = {xa, xa, xb, xb};
        const double pz[4] = {a.z, v.z, v.z, b.z};
        for (int k = 0; k < 4; ++k) {
            list.x[list.count] = px[k];
            list.z[list.count] = pz[k];
            ++list.count;
        }
        i += 2;
    }
    list.valid = true;
}

} // namespace

void ComputeMotifParameters(const double* z, int n, double spacingUM, double x0UM, const MotifConstants& constants,
                            MotifResults& results, MotifDrawList& roughness, MotifDrawList& waviness) {
    results.valid.fill(false);
    if (!constants.useAnalyzerObject) {
        ComputeMotifs(z, n, spacingUM, x0UM, constants.aMM, constants.bMM, results, roughness, waviness);
        return;
    }
    roughness.valid = false;
    waviness.valid = false;
    if (n < 2 || !(spacingUM > 0.0)) return;
    CMotifAnalyzer analyzer;
    analyzer.SetProfile(z, n, spacingUM);
    if (!analyzer.Run(constants.aMM * 1000.0, constants.bMM * 1000.0, constants.shortMotifCombination)) return;
    const double values[kMotifResultCount] = {analyzer.R, analyzer.Rx, analyzer.AR, analyzer.Wte,
                                              analyzer.W, analyzer.Wx, analyzer.AW};
    for (int k = 0; k < kMotifResultCount; ++k) {
        results.value[k] = values[k];
        // A value no step has set is only the marker: it is not a result.
        results.valid[k] = values[k] != kMotifMarker;
    }
    FillDrawList(analyzer.roughnessExtremes, x0UM, spacingUM, roughness);
    FillDrawList(analyzer.wavinessExtremes, x0UM, spacingUM, waviness);
}

} // namespace rg
