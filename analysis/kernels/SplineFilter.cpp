#include "analysis/kernels/SplineFilter.h"

#include "analysis/numeric/AsideFailure.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <numbers>

namespace rg {

bool SolvePentadiagonal(int n, double* diag, double* off1, double* off2, double* output, const double* rhs) {
    if (n <= 0) return false;
    // L·D·Lᵀ with unit lower band factors l1 (below the diagonal) and l2 (two below), stored in
    // off1 and off2; D in diag.
    for (int i = 0; i < n; ++i) {
        double pivot = diag[i];
        if (i >= 1) pivot -= off1[i - 1] * off1[i - 1] * diag[i - 1];
        if (i >= 2) pivot -= off2[i - 2] * off2[i - 2] * diag[i - 2];
        if (!(pivot > 0.0) || !std::isfinite(pivot)) return false;
        diag[i] = pivot;
        if (i + 1 < n) {
            double a = off1[i];
            if (i >= 1) a -= off2[i - 1] * diag[i - 1] * off1[i - 1];
            off1[i] = a / pivot;
        }
        if (i + 2 < n) off2[i] = off2[i] / pivot;
    }
    for (int i = 0; i < n; ++i) {
        double y = rhs[i];
        if (i >= 1) y -= off1[i - 1] * output[i - 1];
        if (i >= 2) y -= off2[i - 2] * output[i - 2];
        output[i] = y;
    }
    for (int i = 0; i < n; ++i) output[i] /= diag[i];
    for (int i = n - 1; i >= 0; --i) {
        double x = output[i];
        if (i + 1 < n) x -= off1[i] * output[i + 1];
        if (i + 2 < n) x -= off2[i] * output[i + 2];
        output[i] = x;
    }
    return true;
}

namespace {

// The spline system (W + d·Q + e·P)·w = rhs, band entries formed on the fly and factored in
// extended precision. With long cutoffs at fine spacing e reaches 1e14 and more, and the long
// waves that the mean line must carry live in eigenvalues of order 1 next to entries of order e:
// in double the mean line would lose nearly all its digits (8 mm at 0.25 µm gives garbage), in
// long double it keeps about three more.
bool SolveSplineSystem(int n, const double* weights, long double d, long double e, const double* rhs,
                       double shift, double* output, long double* work) {
    long double* D = work;
    long double* l1 = work + n;
    long double* l2 = work + 2 * static_cast<std::size_t>(n);
    auto diagonal = [&](int i) {
        long double v = weights ? weights[i] : 1.0L;
        if (n >= 2) v += (i == 0 || i == n - 1) ? d : 2.0L * d;
        if (n >= 3) {
            // Diagonal of P = D2ᵀ·D2: the count of second-difference rows through i, weighted 1, 4, 1.
            long double p = 0.0L;
            if (i <= n - 3) p += 1.0L;
            if (i >= 1 && i <= n - 2) p += 4.0L;
            if (i >= 2) p += 1.0L;
            v += e * p;
        }
        return v;
    };
    auto firstOff = [&](int i) {  // M(i, i+1)
        long double v = -d;
        if (n >= 3) {
            long double p = 0.0L;
            if (i <= n - 3) p -= 2.0L;
            if (i >= 1) p -= 2.0L;
            v += e * p;
        }
        return v;
    };
    // Factorisation and forward substitution in one pass: the two recurrences do not wait on each
    // other, so the processor runs them side by side. D then holds y/D.
    long double pivotPrev = 0.0L, pivotPrev2 = 0.0L, yPrev = 0.0L, yPrev2 = 0.0L;
    for (int i = 0; i < n; ++i) {
        const long double diagonalEntry = diagonal(i);
        long double pivot = diagonalEntry;
        if (i >= 1) pivot -= l1[i - 1] * l1[i - 1] * pivotPrev;
        if (i >= 2) pivot -= l2[i - 2] * l2[i - 2] * pivotPrev2;
        if (!(pivot > 0.0L) || !std::isfinite(static_cast<double>(pivot))) return false;
        // A pivot lost in the rounding of its diagonal entry marks a singular system.
        if (pivot <= diagonalEntry * 64.0L * std::numeric_limits<long double>::epsilon()) return false;
        if (i + 1 < n) {
            long double a = firstOff(i);
            if (i >= 1) a -= l2[i - 1] * pivotPrev * l1[i - 1];
            l1[i] = a / pivot;
        }
        if (i + 2 < n) l2[i] = e / pivot;
        const long double b = static_cast<long double>(rhs[i]) - (weights ? weights[i] : 1.0L) * shift;
        long double y = b;
        if (i >= 1) y -= l1[i - 1] * yPrev;
        if (i >= 2) y -= l2[i - 2] * yPrev2;
        yPrev2 = yPrev;
        yPrev = y;
        pivotPrev2 = pivotPrev;
        pivotPrev = pivot;
        D[i] = y / pivot;
    }
    long double next = 0.0L, next2 = 0.0L;
    for (int i = n - 1; i >= 0; --i) {
        long double x = D[i];
        if (i + 1 < n) x -= l1[i] * next;
        if (i + 2 < n) x -= l2[i] * next2;
        next2 = next;
        next = x;
        output[i] = static_cast<double>(x + shift);
    }
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(output[i])) return false;
    return true;
}

} // namespace

bool SolveSplineFilter(const double* input, double* output, double spacing, int n, double lambdaC, int& first,
                       int& last, int& count, double beta, const double* weights, KernelWorkspace* workspace) {
    first = 0;
    last = -1;
    count = 0;
    const double dx = spacing / 1000.0;
    if (n <= 0 || !(dx > 0.0) || !(dx <= lambdaC / 3.0) || !std::isfinite(lambdaC)) return false;
    const long double alpha = 1.0L / (2.0L * std::sin(std::numbers::pi_v<long double> * dx / lambdaC));
    const long double alpha2 = alpha * alpha;
    const long double e = alpha2 * alpha2 * (1.0L - beta);
    const long double d = alpha2 * beta;
    // The filter keeps constants (Q and P vanish on them), so the level is taken out before the solve
    // and put back after: the rounding then scales with the profile's relief, not with its offset.
    double sumRhs = 0.0, sumWeights = 0.0;
    int positiveWeights = 0;
    for (int i = 0; i < n; ++i) {
        sumRhs += input[i];
        const double w = weights ? weights[i] : 1.0;
        if (!(w >= 0.0) || !std::isfinite(w)) return false;
        sumWeights += w;
        if (w > 0.0) ++positiveWeights;
    }
    // Constants (and, without tension, straight lines) cost nothing in Q and P: the weights alone
    // must pin them down, or the system is singular.
    const int needed = (d == 0.0L && n >= 2) ? 2 : 1;
    if (positiveWeights < std::min(needed, n)) return false;
    const double shift = sumWeights > 0.0 && std::isfinite(sumRhs / sumWeights) ? sumRhs / sumWeights : 0.0;
    try {
        WorkspaceRef ws(workspace);
        if (!SolveSplineSystem(n, weights, d, e, input, shift, output, ws->Bands(n))) return false;
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        return false;
    }
    first = 0;
    last = n - 1;
    count = n;
    return true;
}

bool WeightedSpline(const double* input, double* output, const double* weights, double spacing, int n,
                    double lambdaC, int& first, int& last, int& count, double beta, KernelWorkspace* workspace) {
    first = 0;
    last = -1;
    count = 0;
    if (n <= 0) return false;
    try {
        WorkspaceRef ws(workspace);
        double* rhs = ws->Doubles(WorkSlot::WeightedRhs, n);
        for (int i = 0; i < n; ++i) rhs[i] = input[i] * weights[i];
        return SolveSplineFilter(rhs, output, spacing, n, lambdaC, first, last, count, beta, weights, ws.get());
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        return false;
    }
}

double SplineFilterTransmission(double lambda, double lambdaC, double spacing, double beta) {
    const double ratio = std::sin(std::numbers::pi * spacing / lambda) / std::sin(std::numbers::pi * spacing / lambdaC);
    const double q = ratio * ratio;
    return 1.0 / (1.0 + beta * q + (1.0 - beta) * q * q);
}

} // namespace rg
