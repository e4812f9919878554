#pragma once
// The robust spline filter (ISO/TS 16610-31 form): the spline filter re-weighted by Tukey's
// biweight of the residuals until the robust scale settles, so deep valleys and high peaks do not
// pull the mean line. Long runs show the progress window and stop when the user cancels it.
#include "analysis/kernels/KernelWorkspace.h"

#include <string>

namespace rg {

class Host;

inline constexpr double kRobustFilterCoefficient = 4.447806654;

// In-place ascending sort of values[first … last].
void SortAscending(double* values, int first, int last);

// coefficient × median of |input − meanLine|, the median being the element at index n/2 of the
// sorted residuals (the upper middle for even n). work holds n doubles (null: allocated here).
double RobustScale(const double* input, const double* meanLine, int n, double coefficient, double* work = nullptr);

// Tukey's biweight: w = (1 − r²/c²)² for residuals r = |z − m| ≤ c, 0 beyond; every weight 0 when
// c² < 2^−52.
void BiweightWeights(const double* input, const double* meanLine, double* weights, int n, double scale);

// The progress text of the robust filter for a cutoff in mm.
std::string RobustFilterProgressText(double lambdaC);

// The iteration proper on heights of zero mean. Up to 50 passes; stops when the scale changes by
// 0.1 % or less, when the scale is zero (the mean line already fits more than half the points
// exactly), or when the user cancels (the mean line of the last pass stands and counts as done).
// False when λc ≤ 2^−52 (input copied to output), when a spline pass fails, or when the mean line
// is not finite. host null: no progress window.
bool RobustFilterIterate(const double* input, double* output, double spacing, int n, double lambdaC,
                         double coefficient, double beta, Host* host = nullptr, KernelWorkspace* workspace = nullptr);

// Mean-line filter call form plus the tension β: the mean is taken out, iterated with the robust
// coefficient and put back. The input is not changed.
bool RobustSplineFilter(const double* input, double* output, double spacing, int n, double lambdaC, int& first,
                        int& last, int& count, double beta, Host* host = nullptr, KernelWorkspace* workspace = nullptr);

} // namespace rg
