// The parameter stages of the pipeline: bearing curves, the selected parameters and the
// bearing-ratio and Htp tables (not wired in yet), and the peak and valley of a stretch.
#include "analysis/document/PipelineStages.h"
#include "analysis/document/RugolithDoc.h"

#include <cmath>

namespace rg {

void CRugolithDoc::ComputeRxq() {}

void CRugolithDoc::ComputeSelectedParameters() {}

void CRugolithDoc::ComputeBearingRatioTables() {}

namespace pipeline {

bool StretchPeakAndValley(const double* heights, int n, double& peak, double& valley) {
    if (heights == nullptr || n < 1) return false;
    double sum = 0.0;
    double highest = heights[0];
    double lowest = heights[0];
    for (int i = 0; i < n; ++i) {
        const double z = heights[i];
        if (!std::isfinite(z)) return false;
        sum += z;
        if (z > highest) highest = z;
        if (z < lowest) lowest = z;
    }
    const double mean = sum / n;
    peak = highest - mean;
    valley = mean - lowest;
    return true;
}

} // namespace pipeline
} // namespace rg
