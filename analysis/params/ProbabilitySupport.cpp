/*
 * Fits lines and conics to curve points whose y values are scaled by yScale, and supplies
 * nearest-index searches, local secant slopes, a quicksort and a sum of squares over plain double
 * arrays. FitConicAsymptotes solves 5 x 5 normal equations through SolveLinearSystemLU. When that
 * conic gives no usable crossing asymptotes, it hands over to TwoLineFallback, which splits the
 * points at IndexOfLargestResidual, fits each side with ScaledLine and intersects the two lines
 * with Crossing. The secant helpers expect ascending x, and no function keeps state between calls.
 */
#include "analysis/params/ProbabilitySupport.h"
#include "analysis/numeric/LinearSolve.h"

#include "analysis/params/RkFamily.h"

#include <cmath>
#include <utility>

namespace rg {

namespace {


// Least-squares line of y * yScale against x over count points; false below two points or when
// the x values do not spread.
bool ScaledLine(const double* x, const double* y, int count, double yScale, double& slope, double& intercept) {
    if (count < 2) return false;
    double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
    for (int i = 0; i < count; ++i) {
        const double yi = y[i] * yScale;
        sx += x[i];
        sy += yi;
        sxx += x[i] * x[i];
        sxy += x[i] * yi;
    }
    const double denominator = sxx - sx * sx / count;
    // The negated test also rejects a NaN denominator; it is zero when all x are equal, e.g. x =
    // {2, 2}: 8 - 4 * 4 / 2 = 0.
    if (!(denominator != 0.0)) return false;
    slope = (sxy - sx * sy / count) / denominator;
    intercept = (sy - sx * slope) / count;
    return std::isfinite(slope) && std::isfinite(intercept);
}

bool Crossing(double s1, double i1, double s2, double i2, double& cx, double& cy) {
    // Equal slopes are parallel lines with no single crossing.
    if (s1 == s2) return false;
    cx = (i2 - i1) / (s1 - s2);
    cy = s1 * cx + i1;
    return std::isfinite(cx) && std::isfinite(cy);
}

bool TwoLineFallback(const double* x, const double* y, int n, double yScale, double& s1, double& i1,
                     double& s2, double& i2, double& cx, double& cy) {
    double sAll, iAll;
    if (!ScaledLine(x, y, n, yScale, sAll, iAll)) return false;
    // Points before split make the first line and split onwards the second, so the farthest point
    // itself starts the second line.
    const int split = IndexOfLargestResidual(x, y, n, sAll, iAll, yScale);
    // Either line keeps the line through all points where fewer than two points lie on its side:
    // on a nearly straight curve with short tails the farthest point is its first or last one.
    s1 = s2 = sAll;
    i1 = i2 = iAll;
    if (split >= 2 && !ScaledLine(x, y, split, yScale, s1, i1)) return false;
    if (n - split >= 2 && !ScaledLine(x + split, y + split, n - split, yScale, s2, i2)) return false;
    return Crossing(s1, i1, s2, i2, cx, cy);
}

} // namespace

bool SolveLinearSystemLU(double* a, const double* b, int n, double* x) {
    // Only 1 to 16 unknowns are accepted; b is copied into x, so the caller's b is left as it is.
    if (n < 1 || n > 16) return false;
    for (int i = 0; i < n; ++i) x[i] = b[i];
    return SolveLinearSystem(a, n, x);
}

bool FitConicAsymptotes(const double* x, const double* y, int n, double& slope1, double& intercept1,
                        double& slope2, double& intercept2, double& centreX, double& centreY, double yScale) {
    if (n < 1) return false;
    double m[25] = {};
    double r[5] = {};
    // Normal equations on the basis x², xy, y², x, 1: m sums the basis products (upper triangle
    // only) and r sums y * yScale times each basis term.
    for (int i = 0; i < n; ++i) {
        const double xi = x[i], yi = y[i] * yScale;
        const double basis[5] = {xi * xi, xi * yi, yi * yi, xi, 1.0};
        for (int a = 0; a < 5; ++a) {
            r[a] += yi * basis[a];
            for (int b = a; b < 5; ++b) m[a * 5 + b] += basis[a] * basis[b];
        }
    }
    // Mirrors the upper triangle so the solver sees the full symmetric matrix.
    for (int a = 0; a < 5; ++a)
        for (int b = 0; b < a; ++b) m[a * 5 + b] = m[b * 5 + a];
    double c[5];
    if (SolveLinearSystemLU(m, r, 5, c)) {
        // The asymptote slopes are the roots of c2 s² + c1 s + c0 = 0, e.g. c0 = -1, c1 = 0, c2 =
        // 1 gives disc 4 and slopes 1 and -1.
        const double disc = c[1] * c[1] - 4.0 * c[0] * c[2];
        // A parabola-like conic (disc near 0) or c2 = 0 has no crossing asymptotes.
        const double degenerate = 1e-12 * (c[1] * c[1] + std::fabs(4.0 * c[0] * c[2]));
        if (disc > degenerate && c[2] != 0.0) {
            const double root = std::sqrt(disc);
            const double s1 = -(c[1] - root) / (2.0 * c[2]);
            const double s2 = -(c[1] + root) / (2.0 * c[2]);
            // The centre is where both partial derivatives of c0 x² + c1 xy + c2 y² + c3 x + c4 -
            // y vanish, solved by Cramer's rule with determinant -disc.
            const double cx = (c[1] + 2.0 * c[2] * c[3]) / disc;
            const double cy = -(c[1] * c[3] + 2.0 * c[0]) / disc;
            if (std::isfinite(s1) && std::isfinite(s2) && std::isfinite(cx) && std::isfinite(cy)) {
                slope1 = s1;
                slope2 = s2;
                centreX = cx;
                centreY = cy;
                intercept1 = cy - s1 * cx;
                intercept2 = cy - s2 * cx;
                return true;
            }
        }
    }
    return TwoLineFallback(x, y, n, yScale, slope1, intercept1, slope2, intercept2, centreX, centreY);
}

bool NearestPointToLine(const double* x, const double* y, int n, double slope, double intercept, int& index,
                        double yScale) {
    index = 0;
    if (n < 1) return false;
    // Replacing the best only on a strictly smaller distance keeps the first of equal distances.
    double best = std::fabs(y[0] * yScale - (slope * x[0] + intercept));
    for (int i = 1; i < n; ++i) {
        const double d = std::fabs(y[i] * yScale - (slope * x[i] + intercept));
        if (d < best) {
            best = d;
            index = i;
        }
    }
    return true;
}

int IndexOfLargestResidual(const double* x, const double* y, int n, double slope, double intercept, double yScale) {
    int best = 0;
    double largest = 0.0;
    for (int i = 0; i < n; ++i) {
        const double residual = y[i] * yScale - (slope * x[i] + intercept);
        // The residual is signed, so points below the line lose; i == 0 seeds the search even when
        // every residual is negative.
        if (i == 0 || residual > largest) {
            largest = residual;
            best = i;
        }
    }
    return best;
}

double LocalSecantSlope(const double* x, const double* y, int i, int n, double w) {
    int j = i;
    while (j > 0 && !(x[j] <= x[i] - w)) --j;
    int k = i;
    while (k < n - 1 && !(x[k] >= x[i] + w)) ++k;
    return (y[k] - y[j]) / (x[k] - x[j]);
}

void LocalSecantSlopes(const double* x, const double* y, int n, double w, double* slopes) {
    // j: the last index with x[j] <= x[i] - w (0 when none); k: the first index >= i with
    // x[k] >= x[i] + w (n - 1 when none). Both only move forward as i grows on ascending x.
    int j = 0, k = 0;
    for (int i = 0; i < n; ++i) {
        while (j + 1 <= i && x[j + 1] <= x[i] - w) ++j;
        // k never trails i, because the right end is searched from i onwards.
        if (k < i) k = i;
        while (k < n - 1 && !(x[k] >= x[i] + w)) ++k;
        slopes[i] = (y[k] - y[j]) / (x[k] - x[j]);
    }
}

double SumOfSquares(const double* a, int first, int last) {
    double sum = 0.0;
    for (int k = first; k <= last; ++k) sum += a[k] * a[k];
    return sum;
}

void SortValues(double* a, int first, int last) {
    while (first < last) {
        const double pivot = a[first + (last - first) / 2];
        int i = first, j = last;
        while (i <= j) {
            while (a[i] < pivot) ++i;
            while (a[j] > pivot) --j;
            // Hoare partition around the middle element: when i and j cross, first..j holds values
            // not above the pivot and i..last values not below it.
            if (i <= j) std::swap(a[i++], a[j--]);
        }
        // Recurse into the smaller part, loop on the larger: the stack stays logarithmic.
        if (j - first < last - i) {
            SortValues(a, first, j);
            first = i;
        } else {
            SortValues(a, i, last);
            last = j;
        }
    }
}

bool FindNearestIndexDescending(const double* a, int n, double x, int& index) {
    index = 0;
    if (n < 1) return false;
    // x at or above the largest (first) element has no bracketing pair.
    if (x >= a[0]) return false;
    if (x <= a[n - 1]) {
        index = n - 1;
        return false;
    }
    int lo = 0, hi = n - 1;  // a[lo] > x > a[hi]
    // Halving keeps a[lo] >= x > a[hi] until the two are neighbours.
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (a[mid] >= x) lo = mid;
        else hi = mid;
    }
    index = (x - a[hi] > a[lo] - x) ? hi : lo;
    return true;
}

int NearestQuantileIndex(const double* ascending, int n, double x) {
    int index;
    // The found flag is dropped: index is set on every path, to 0 or n - 1 outside the range.
    FindNearestIndexInRange(ascending, n, x, index);
    return index;
}

} // namespace rg
