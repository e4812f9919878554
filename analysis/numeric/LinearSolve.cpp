/*
 * Solves a dense system by LU factorisation done in place: the matrix ends holding L below the
 * diagonal (its unit diagonal implied) and U on and above it, and index records the row swaps.
 * Those swaps are then replayed on b, followed by forward and back substitution. scale holds each
 * row's inverse largest magnitude, so pivots are compared relative to their own row.
 */
#include "analysis/numeric/LinearSolve.h"

#include <cmath>
#include <utility>
#include <vector>

namespace rg {

namespace {
constexpr double kTinyPivot = 1e-20;
} // namespace

bool SolveLinearSystem(double* a, int n, double* b) {
    if (n <= 0) return false;
    std::vector<double> scale(n);
    std::vector<int> index(n);
    for (int i = 0; i < n; ++i) {
        double big = 0.0;
        for (int j = 0; j < n; ++j) big = std::fmax(big, std::fabs(a[i * n + j]));
        // An all-zero row is singular; nothing has been written to a or b yet.
        if (big == 0.0) return false;
        scale[i] = 1.0 / big;
    }
    // Crout's method: column by column, the pivot chosen by the scaled magnitude.
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < j; ++i) {
            double sum = a[i * n + j];
            for (int k = 0; k < i; ++k) sum -= a[i * n + k] * a[k * n + j];
            a[i * n + j] = sum;
        }
        double big = 0.0;
        int imax = j;
        for (int i = j; i < n; ++i) {
            double sum = a[i * n + j];
            for (int k = 0; k < j; ++k) sum -= a[i * n + k] * a[k * n + j];
            a[i * n + j] = sum;
            const double dum = scale[i] * std::fabs(sum);
            // With >=, the lowest row wins ties.
            if (dum >= big) {
                big = dum;
                imax = i;
            }
        }
        if (j != imax) {
            for (int k = 0; k < n; ++k) std::swap(a[imax * n + k], a[j * n + k]);
            // Row j's scale follows it to imax; scale[j] is never read again.
            scale[imax] = scale[j];
        }
        index[j] = imax;
        // A zero pivot would divide by zero below; the tiny pivot gives very large but finite
        // values instead.
        if (a[j * n + j] == 0.0) a[j * n + j] = kTinyPivot;
        if (j != n - 1) {
            const double dum = 1.0 / a[j * n + j];
            for (int i = j + 1; i < n; ++i) a[i * n + j] *= dum;
        }
    }
    int firstNonZero = -1;
    for (int i = 0; i < n; ++i) {
        const int ip = index[i];
        double sum = b[ip];
        b[ip] = b[i];
        // Leading zeros of the permuted b give zeros in the forward result, so sums start at the
        // first nonzero entry. For b = (0, 0, 5), the sums for rows 0 and 1 stay 0, and the sum
        // for row 2 starts there.
        if (firstNonZero >= 0) {
            for (int j = firstNonZero; j < i; ++j) sum -= a[i * n + j] * b[j];
        } else if (sum != 0.0) {
            firstNonZero = i;
        }
        b[i] = sum;
    }
    for (int i = n - 1; i >= 0; --i) {
        double sum = b[i];
        for (int j = i + 1; j < n; ++j) sum -= a[i * n + j] * b[j];
        b[i] = sum / a[i * n + i];
    }
    return true;
}

} // namespace rg
