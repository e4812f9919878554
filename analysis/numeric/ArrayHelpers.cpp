/*
 * Fits least-squares lines and moves values in place. FitLineByIndex uses raw sums with x = i, and
 * DetrendByIndex subtracts that line. FitLine centres on the means before summing.
 */
#include "analysis/numeric/ArrayHelpers.h"

#include <cmath>

#include <utility>

namespace rg {

void ReverseArray(double* values, int count) {
    // A null array does nothing, and a count of 1 or less leaves the loop empty.
    if (!values) return;
    for (int i = 0, j = count - 1; i < j; ++i, --j) std::swap(values[i], values[j]);
}

// Both indices must lie inside the array.
void SwapDoubles(double* values, int i, int j) { std::swap(values[i], values[j]); }

bool FitLineByIndex(const double* values, int count, double& slope, double& intercept) {
    slope = 0.0;
    intercept = 0.0;
    if (!values || count < 2) return false;
    double si = 0.0, sii = 0.0, sv = 0.0, siv = 0.0;
    for (int i = 0; i < count; ++i) {
        const double di = i;
        si += di;
        sii += di * di;
        sv += values[i];
        siv += di * values[i];
    }
    const double n = count;
    // The denominator is count·(count² − 1)/12, positive for count ≥ 2. For values {1, 3}: (3 −
    // 1·4/2)/0.5 = 2, then intercept (4 − 2)/2 = 1.
    slope = (siv - si * sv / n) / (sii - si * si / n);
    intercept = (sv - si * slope) / n;
    return true;
}

bool DetrendByIndex(double* values, int count) {
    double slope = 0.0, intercept = 0.0;
    if (!FitLineByIndex(values, count, slope, intercept)) return false;
    for (int i = 0; i < count; ++i) values[i] -= slope * i + intercept;
    return true;
}

// The sums are taken about the means: the same line as the textbook sums, without their
// cancellation when x runs to 750,000 µm.
bool FitLine(const double* x, const double* z, int n, double& slope, double& intercept) {
    slope = 0.0;
    intercept = 0.0;
    if (n < 2) return false;
    double mx = 0.0, mz = 0.0;
    for (int i = 0; i < n; ++i) {
        mx += x[i];
        mz += z[i];
    }
    mx /= n;
    mz /= n;
    double sxx = 0.0, sxz = 0.0;
    for (int i = 0; i < n; ++i) {
        const double dx = x[i] - mx;
        sxx += dx * dx;
        sxz += dx * (z[i] - mz);
    }
    // Equal x, or a NaN sum, fails here with slope and intercept still 0.
    if (!(sxx > 0.0)) return false;
    slope = sxz / sxx;
    intercept = mz - mx * slope;
    // On overflow this returns false with the non-finite results left in slope and intercept.
    return std::isfinite(slope) && std::isfinite(intercept);
}

} // namespace rg
