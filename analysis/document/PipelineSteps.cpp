/*
 * Two pipeline steps on plain numbers: trimming a filtered point range by the user's end discard,
 * and filling the wavelengths of spectrum lines.
 */
#include "analysis/document/PipelineSteps.h"

#include <algorithm>

namespace rg::pipeline {

PointRange DiscardEnds(PointRange filtered, int primaryCount, double u) {
    // A discard at or below the filter's own start trim, or at or past half the stretch, leaves
    // the range unchanged; first 10, count 100 and u 25 give first 25 and last min(primaryCount −
    // 26, filtered.last).
    if (!(u > filtered.first && u < filtered.count / 2)) return filtered;
    const int points = static_cast<int>(u);
    PointRange s;
    s.first = points;
    s.last = std::min(primaryCount - points - 1, filtered.last);
    s.count = s.last - s.first + 1;
    return s;
}

void FillSpectrumWavelengths(double* wavelengthMM, int lineCount, int transformLength, double spacingUM) {
    if (lineCount <= 0) return;
    const double x = transformLength * spacingUM / 1000.0;
    wavelengthMM[0] = x;
    for (int i = 1; i < lineCount; ++i) wavelengthMM[i] = x / i;
}

} // namespace rg::pipeline
