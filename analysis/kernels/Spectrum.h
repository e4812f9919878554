#pragma once
// Amplitude spectrum of a profile.
#include "analysis/kernels/KernelWorkspace.h"

namespace rg {

// Single-sided amplitude spectrum of the n heights: amplitudes[0] is the mean, amplitudes[k] the
// amplitude of the sine with k periods over the transform length, phases[k] = atan2(Im X_k, Re X_k).
// Trailing points are dropped until the transform accepts the length; that length goes to
// transformLength (the record length is transformLength × spacing, and line k has the wavelength
// transformLength × spacing / k). count = transformLength / 2 + 1 lines. False (count 0) when
// fewer than 5 points remain or memory is short. Heights are not changed. phases may be null
// when the caller has no use for them (their arc tangents cost a tenth of the spectrum).
bool ComputeAmplitudeSpectrum(const double* heights, double* amplitudes, double* phases, int n, int& count,
                              int& transformLength, KernelWorkspace* workspace = nullptr);

// Wavelength of spectrum line `line` (≥ 1) in mm, for heights spaced spacingUM micrometres apart;
// line 0 gets the record length.
inline double SpectrumWavelengthMM(int line, int transformLength, double spacingUM) {
    const double recordMM = static_cast<double>(transformLength) * spacingUM / 1000.0;
    return line <= 0 ? recordMM : recordMM / line;
}

} // namespace rg
