#pragma once
// Small helpers shared by the routines along the profile: point counts of lengths, the plain
// height statistics they reuse, the least-squares line against the index, and the progress bar
// of the sweeps, which moves without pumping messages and cannot be cancelled.
#include "platform/core/Host.h"

#include <cmath>
#include <memory>

namespace rg::spatial_detail {

// floor(length / spacing) points. A ratio that lands a hair below a whole number only through
// binary rounding (0.08 / 0.00001 = 7999.9999999) counts as that whole number.
int WholePointsIn(double lengthMM, double spacingMM);

double MeanAbsHeight(const double* z, int n);
// Sum of z cubed over (n times Rq cubed); 0 when the denominator vanishes.
double Skewness(const double* z, int n);

// Least-squares line z = slope * x + intercept by the sums of x, x², z and x·z; false when n < 2.
bool FitLineSums(const double* x, const double* z, int n, double* slope, double* intercept);

// The bar of a long sweep: opened with the program title as caption, moved in whole percent
// only when the share grows, never pumped, closed when it goes out of scope.
class SweepProgress {
public:
    SweepProgress(Host* host, const char* text, long long steps);
    ~SweepProgress();
    SweepProgress(const SweepProgress&) = delete;
    SweepProgress& operator=(const SweepProgress&) = delete;
    void Done(long long stepsDone);

private:
    std::unique_ptr<ProgressWindow> window_;
    long long steps_;
    int shown_ = 0;
};

} // namespace rg::spatial_detail
