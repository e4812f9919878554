// The amplitude spectrum of the form-removed profile. No transform is wired in yet, so the stage
// reports failure and the document keeps no spectrum.
#include "analysis/document/PipelineStages.h"

namespace rg::pipeline {

bool ComputeAmplitudeSpectrum(Host& host, const double* heights, int count, double* amplitude, double* phase,
                              int& lineCount, int& transformLength) {
    (void)host; (void)heights; (void)count; (void)amplitude; (void)phase;
    lineCount = 0;
    transformLength = 0;
    return false;
}

} // namespace rg::pipeline
