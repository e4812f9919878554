#pragma once
// Gaussian mean-line filters by FFT weighting. Both share the mean-line filter call form: input
// heights (µm), output mean line (µm), spacing (µm), count, cutoff λc (mm), then the valid stretch
// of the output (first index, last index, count, relative to the input's first element); true when
// done. The input is not changed.
#include "analysis/kernels/KernelWorkspace.h"

namespace rg {

// Transmission of the Gaussian mean line at wavelength lambda (same unit as lambdaC): 50 % at λc.
double GaussianMeanLineTransmission(double lambda, double lambdaC);

// The Gaussian mean line, the profile taken as periodic. Trailing points are dropped until the
// transform accepts the length (at least 5 points), so the valid stretch is 0 … accepted length − 1
// and output points beyond it are not written. False when λc/3 < spacing/1000, when fewer than 5
// points remain, or when memory is short. The output may be the input array itself.
bool GaussianFilterFFT(const double* input, double* output, double spacing, int count, double lambdaC, int& first,
                       int& last, int& outCount, KernelWorkspace* workspace = nullptr);

// The two-pass filter for profiles with deep valleys: the valleys below the first mean line are
// filled up to it and the Gaussian filter is run again; one cutoff is trimmed at each end and the
// mean line is shifted so that input − mean line has zero mean over the valid stretch.
bool ValleySuppressedFilter(const double* input, double* output, double spacing, int count, double lambdaC,
                            int& first, int& last, int& outCount, KernelWorkspace* workspace = nullptr);
// The same from its first mean line, which output holds already as GaussianFilterFFT made it from
// input: valid over meanLineFirst … meanLineFirst + meanLineCount − 1 (a caller that kept that mean
// line need not compute it again).
bool ValleySuppressedFromMeanLine(const double* input, double* output, double spacing, int count, double lambdaC,
                                  int meanLineFirst, int meanLineCount, int& first, int& last, int& outCount,
                                  KernelWorkspace* workspace = nullptr);

} // namespace rg
