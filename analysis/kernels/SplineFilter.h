#pragma once
// The cubic spline filter with tension (ISO/TS 16610-22 form): the λs filter (tension 0.625242),
// the "Spline Gaussian" waviness filter and, with weights, the core of the robust filter. Call form
// of the mean-line filters plus the tension β: on success the whole profile is valid
// (first = 0, last = n − 1, count = n).
#include "analysis/kernels/KernelWorkspace.h"

namespace rg {

// Solves the symmetric five-band system M·x = rhs by elimination without pivoting (M must be
// positive definite). diag has n entries, off1 the n − 1 entries M(i, i+1), off2 the n − 2 entries
// M(i, i+2); the three bands are overwritten by the factors. output may be rhs. False when a pivot
// is not positive and finite (a singular system), leaving output unspecified.
bool SolvePentadiagonal(int n, double* diag, double* off1, double* off2, double* output, const double* rhs);

// The spline mean line w solving (W + d·Q + e·P)·w = input, with α = 1/(2·sin(π·Δx/λc)), Δx the
// spacing in mm, e = α⁴·(1 − β), d = α²·β, Q the second-difference and P the squared
// second-difference matrix, W the diagonal of the weights (identity when weights is null). With
// weights the input is the right-hand side as given, i.e. already multiplied by the weights (see
// WeightedSpline). False when n ≤ 0, the spacing in mm exceeds λc/3, the system is singular (e.g.
// every weight 0) or memory is short. The input is not changed.
bool SolveSplineFilter(const double* input, double* output, double spacing, int n, double lambdaC, int& first,
                       int& last, int& count, double beta, const double* weights = nullptr,
                       KernelWorkspace* workspace = nullptr);

// The spline filter of the weighted input: right-hand side input × weight, matrix with the weights.
bool WeightedSpline(const double* input, double* output, const double* weights, double spacing, int n,
                    double lambdaC, int& first, int& last, int& count, double beta,
                    KernelWorkspace* workspace = nullptr);

// Transmission of the spline filter for a sine of wavelength lambda (same unit as lambdaC and
// spacing) far from the ends: 1 / (1 + β·q + (1 − β)·q²), q = (sin(πΔx/λ) / sin(πΔx/λc))².
double SplineFilterTransmission(double lambda, double lambdaC, double spacing, double beta);

} // namespace rg
