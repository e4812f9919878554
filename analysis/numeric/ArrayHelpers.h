#pragma once
// Small in-place array routines shared by the engine and the importers.

namespace rg {

void ReverseArray(double* values, int count);
void SwapDoubles(double* values, int i, int j);

// Least-squares line values[i] ≈ slope·i + intercept; false (both 0) when count < 2.
bool FitLineByIndex(const double* values, int count, double& slope, double& intercept);

// Least-squares line z = slope·x + intercept; false (both 0) when n < 2 or all x are equal.
bool FitLine(const double* x, const double* z, int n, double& slope, double& intercept);
// Subtracts that line in place; false, values untouched, when count < 2.
bool DetrendByIndex(double* values, int count);

} // namespace rg
