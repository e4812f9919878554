// The amplitude spectrum of the form-removed profile, by the kernels' transform. The pipeline
// turns the transform length into the wavelengths of the lines.
#include "analysis/document/PipelineStages.h"
#include "analysis/numeric/AsideFailure.h"

#include "analysis/kernels/Spectrum.h"

#include <new>

namespace rg::pipeline {

bool ComputeAmplitudeSpectrum(Host& host, const double* heights, int count, double* amplitude, double* phase,
                              int& lineCount, int& transformLength, KernelWorkspace* workspace) {
    (void)host;  // the transform shows no progress
    lineCount = 0;
    transformLength = 0;
    if (heights == nullptr || amplitude == nullptr || count < 1) return false;
    try {
        if (rg::ComputeAmplitudeSpectrum(heights, amplitude, phase, count, lineCount, transformLength, workspace))
            return true;
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
    }
    lineCount = 0;
    transformLength = 0;
    return false;
}

} // namespace rg::pipeline
