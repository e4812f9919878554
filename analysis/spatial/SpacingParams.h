#pragma once
// Horizontal structure of the profile: the mean peak spacing (Ps, Ws, Rs), the correlation
// length (Rcl) and the dominant wavelength (Pdsm). Value 0 on failure.
#include <functional>
#include <vector>

namespace rg {

class KernelWorkspace;

// Index of the largest height between first and last, both included (the first of equal maxima).
int IndexOfMaximum(const double* z, int first, int last);

// Mean distance (mm) of the highest points of successive runs above zero; spacing in mm. False
// with fewer than two complete runs.
bool ParamMeanPeakSpacing(const double* z, int n, double spacingMM, double* value);

// The lag (µm) where the autocorrelation (mean not removed, in percent of lag 0) first falls
// below the threshold, interpolated linearly; searched up to n / 4 lags. Short lags are summed
// directly; when the crossing lies further out it is located on the autocorrelation from one
// real transform pair (in the workspace's memory when one is given), and the value is
// interpolated between direct sums as before.
bool ParamCorrelationLength(const double* z, int n, double spacingUM, double thresholdPercent, double* value,
                            KernelWorkspace* workspace = nullptr);
// The length of the transform that the correlation length of n heights takes.
int CorrelationTransformLength(int n);

// An amplitude spectrum: fills amplitudes (line 0 the mean) and the number of points the
// transform used. ParamDominantWavelength without one uses the kernels' spectrum.
using AmplitudeSpectrumFunction =
    std::function<bool(const double* z, int n, std::vector<double>& amplitudes, int* transformLength)>;

// The wavelength (mm) of the largest line (line 0 included, first of equal maxima); line i has
// the wavelength transformLength × spacing / i, line 0 the whole transform length.
bool DominantWavelengthOfSpectrum(const double* amplitudes, int lineCount, int transformLength, double spacingUM,
                                  double* valueMM);
bool ParamDominantWavelength(const double* z, int n, double spacingUM, const AmplitudeSpectrumFunction& spectrum,
                             double* valueMM);
bool ParamDominantWavelength(const double* z, int n, double spacingUM, double* valueMM);

} // namespace rg
