#pragma once
// Numeric helpers of the probability (Rxq) fits: the conic fit with its linear solver, nearest
// searches, local secant slopes and small sums.

namespace rg {

// Solves the n x n system a (row-major, overwritten by its LU factors) x = b by LU decomposition
// with scaled partial pivoting; a zero pivot is replaced by 1e-20. False when a row is all zero.
bool SolveLinearSystemLU(double* a, const double* b, int n, double* x);

// Least-squares conic y = c0 x^2 + c1 x y + c2 y^2 + c3 x + c4 through the points (x, y * yScale):
// its two asymptotes and their crossing. When the conic is no hyperbola (or a degenerate one) the
// points are split at the one farthest above their line and two lines are fitted instead, the
// line through all points standing for a side with fewer than two points. False only when the
// points have no line or the two lines are parallel.
bool FitConicAsymptotes(const double* x, const double* y, int n, double& slope1, double& intercept1,
                        double& slope2, double& intercept2, double& centreX, double& centreY,
                        double yScale = 1.0);

// The point with the smallest vertical distance |y * yScale - (slope x + intercept)|, the first of
// equal distances; false when n < 1.
bool NearestPointToLine(const double* x, const double* y, int n, double slope, double intercept, int& index,
                        double yScale = 1.0);

// The first point farthest above the line (largest y * yScale - (slope x + intercept)); 0 when n < 1.
int IndexOfLargestResidual(const double* x, const double* y, int n, double slope, double intercept,
                           double yScale = 1.0);

// Secant slope around point i of an ascending x: from the last j <= i with x[j] <= x[i] - w
// (0 when none) to the first k >= i with x[k] >= x[i] + w (n - 1 when none).
double LocalSecantSlope(const double* x, const double* y, int i, int n, double w);
// The same for every i at once in O(n) (both ends only move forward as i grows).
void LocalSecantSlopes(const double* x, const double* y, int n, double w, double* slopes);

// Sum of a[k]^2 for k = first .. last.
double SumOfSquares(const double* a, int first, int last);

// Ascending in-place quicksort of a[first .. last].
void SortValues(double* a, int first, int last);

// Descending array: x at or above the first element gives 0 and false, at or below the last
// n - 1 and false; otherwise, of the two bracketing elements, the one farther from x (the lower
// index when equally far) and true. n < 1: 0 and false.
bool FindNearestIndexDescending(const double* descending, int n, double x, int& index);

// Nearest index in ascending quantiles: 0 at or below the first, n - 1 at or above the last,
// otherwise the nearer of the bracketing pair, the lower index on a tie.
int NearestQuantileIndex(const double* ascending, int n, double x);

} // namespace rg
