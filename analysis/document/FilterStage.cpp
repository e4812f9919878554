// The profile filters of the pipeline: the short-wave spline filter and the mean-line filter by
// FilterType. None has a routine here yet, so each reports failure and the pipeline takes its
// fallback (the form-removed profile as primary, the primary as waviness).
#include "analysis/document/PipelineStages.h"

namespace rg::pipeline {

bool ApplyLsSplineFilter(const double* input, double* output, double spacingUM, int count, double cutoffMM,
                         double tension, int& first, int& last, int& validCount) {
    (void)input; (void)output; (void)spacingUM; (void)count; (void)cutoffMM; (void)tension;
    first = last = validCount = 0;
    return false;
}

bool ApplyMeanLineFilter(Host& host, int filterType, double splineTension, const double* input, double* output,
                         double spacingUM, int count, double cutoffMM, int& first, int& last, int& validCount) {
    (void)host; (void)filterType; (void)splineTension; (void)input; (void)output; (void)spacingUM; (void)count;
    (void)cutoffMM;
    first = last = validCount = 0;
    return false;
}

} // namespace rg::pipeline
