#pragma once
// The mean-line filters by filter type, for the asphere's vertex search and the free-form
// smoothing: 0 Gaussian, 1 spline with the tension, 2 ISO 13565 two-pass, 3 robust with the tension.
#include "analysis/kernels/KernelWorkspace.h"

namespace rg {

class Host;

// Mean-line filter call form; false for any other type or when the filter refuses the profile.
bool FilterByType(int filterType, const double* input, double* output, double spacingUM, int count, double cutoffMM,
                  double tension, int& first, int& last, int& validCount, Host* host, KernelWorkspace* workspace);

} // namespace rg
