#pragma once
// The core-roughness parameters of ISO 13565-2 from the bearing (material-ratio) curve.
#include <vector>

namespace rg {

// The seven outputs in the document's order (its RkResults).
struct RkValues {
    double rk = 0.0;          // um
    double rpk = 0.0;         // um
    double rvk = 0.0;         // um
    double mr1 = 0.0;         // %
    double mr2 = 0.0;         // %
    double upperCore = 0.0;   // um, the core line at 0 %
    double lowerCore = 0.0;   // um, the core line at 100 %
};

// The sorted copy and the ratio axis, kept by the caller so that a run allocates nothing.
struct RkWorkspace {
    std::vector<double> sorted;
    std::vector<double> ratios;
};

// Sorts a copy of the heights descending, builds the ratio axis and runs ComputeRkFromCurve.
// On false every output is 0.
bool ComputeRkFamily(RkValues& out, const double* heights, int n, RkWorkspace* work = nullptr);

// x: ratio axis in % (ascending), s: heights sorted descending, n points. On false every output
// is 0.
bool ComputeRkFromCurve(RkValues& out, const double* x, const double* s, int n);

// The 40 % secant of the curve with the smallest height drop s[start] − s[end], end being the
// ratio nearest to x[start] + 40 % (FindNearestIndexInRange); the earliest start wins a tie. The
// search stops at the first start without such an end; false when the first start has none.
bool FindFlattestSecant(const double* x, const double* s, int n, int& start, int& end);

// Nearest element of an ascending array: 0 and false at or below the first element, n - 1 and
// false at or above the last, otherwise the nearer of the bracketing pair (the lower on a tie)
// and true. n <= 0: 0 and false.
bool FindNearestIndexInRange(const double* ascending, int n, double x, int& index);

// Ordinary least squares of y against x; false (outputs untouched) below two points or when all
// x are equal.
bool FitLeastSquaresLine(const double* x, const double* y, int count, double& slope, double& intercept);

} // namespace rg
