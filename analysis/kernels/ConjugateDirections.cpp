/*
 * Builds Powell start directions from a finite-difference Gauss–Newton matrix. GaussNewtonMatrix
 * probes the residuals at ± one step per parameter and forms G. ConjugateDirections then
 * orthogonalises the unit step vectors in the metric G and scales them back into parameter units.
 * The plain axis steps are written before any other work, so every false return with n > 0 leaves
 * them in place.
 */
#include "analysis/kernels/ConjugateDirections.h"

#include "analysis/numeric/AsideFailure.h"

#include <cmath>
#include <cstddef>
#include <new>
#include <vector>

namespace rg {

namespace {

// Writes diag(steps). The matrix is diagonal, so its row and column layout does not matter here.
void AxisSteps(const double* steps, int n, double* directions) {
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) directions[static_cast<std::size_t>(j) * n + i] = i == j ? steps[i] : 0.0;
}

// G = JᵀJ of the residuals' secants over ± one step (J in units of the steps). False when not finite.
bool GaussNewtonMatrix(const ResidualFunction& residuals, int count, const double* parameters, const double* steps,
                       int n, std::vector<double>& g) {
    const std::size_t m = static_cast<std::size_t>(count);
    std::vector<double> columns(m * n), plus(m), probe(parameters, parameters + n);
    for (int k = 0; k < n; ++k) {
        double* column = columns.data() + m * k;
        // The minus probe's residuals go straight into the column, and the loop below turns it
        // into (e(p+s_k) − e(p−s_k))/2, which saves a second buffer.
        probe[k] = parameters[k] - steps[k];
        residuals(probe.data(), column);
        probe[k] = parameters[k] + steps[k];
        residuals(probe.data(), plus.data());
        // Restores parameter k so that each probe moves one parameter only.
        probe[k] = parameters[k];
        for (std::size_t i = 0; i < m; ++i) column[i] = 0.5 * (plus[i] - column[i]);
    }
    g.assign(static_cast<std::size_t>(n) * n, 0.0);
    // Only the upper triangle is summed and each entry is mirrored, so G comes out exactly
    // symmetric.
    for (int a = 0; a < n; ++a)
        for (int b = a; b < n; ++b) {
            const double* ca = columns.data() + m * a;
            const double* cb = columns.data() + m * b;
            double sum = 0.0;
            for (std::size_t i = 0; i < m; ++i) sum += ca[i] * cb[i];
            if (!std::isfinite(sum)) return false;
            g[static_cast<std::size_t>(a) * n + b] = g[static_cast<std::size_t>(b) * n + a] = sum;
        }
    return true;
}

} // namespace

bool ConjugateDirections(const ResidualFunction& residuals, int count, const double* parameters,
                         const double* steps, int n, double* directions) {
    if (n <= 0) return false;
    // Written before the remaining checks, so the fallback also holds when count ≤ 0 or residuals
    // is empty.
    AxisSteps(steps, n, directions);
    if (count <= 0 || !residuals) return false;
    std::vector<double> g;
    try {
        if (!GaussNewtonMatrix(residuals, count, parameters, steps, n, g)) return false;
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        return false;
    }
    auto inner = [&](const double* a, const double* b) {
        double sum = 0.0;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) sum += a[i] * g[static_cast<std::size_t>(i) * n + j] * b[j];
        return sum;
    };
    // Gram–Schmidt in the metric G, pivoted on the largest remaining effect: each projection
    // coefficient is then at most 1 in size, even when some parameters are (nearly) redundant.
    std::vector<double> w(static_cast<std::size_t>(n) * n, 0.0);  // row k: direction k in step units
    for (int k = 0; k < n; ++k) w[static_cast<std::size_t>(k) * n + k] = 1.0;
    std::vector<bool> done(n, false);
    double largest = 0.0;
    // The largest diagonal entry sets the scale of the cut-off below.
    for (int k = 0; k < n; ++k) largest = std::fmax(largest, g[static_cast<std::size_t>(k) * n + k]);
    for (int stage = 0; stage < n; ++stage) {
        int pivot = -1;
        double norm = 0.0;
        for (int k = 0; k < n; ++k) {
            if (done[k]) continue;
            const double* wk = w.data() + static_cast<std::size_t>(k) * n;
            const double v = inner(wk, wk);
            if (pivot < 0 || v > norm) {
                pivot = k;
                norm = v;
            }
        }
        // Marked before the cut-off test. The test is negated so that a NaN norm stops too, and
        // the rows not yet taken then keep their partly reduced values.
        done[pivot] = true;
        // What is left has no effect of its own: nothing more to take out of it.
        if (!(norm > 1e-24 * largest)) break;
        const double* d = w.data() + static_cast<std::size_t>(pivot) * n;
        for (int k = 0; k < n; ++k) {
            if (done[k]) continue;
            double* wk = w.data() + static_cast<std::size_t>(k) * n;
            // Example with G = [[4,2],[2,3]]: pivot 0 is taken first (norm 4 > 3), so c = 2/4 =
            // 0.5 and row 1 becomes (−0.5, 1). Its G-norm is 1 − 2 + 3 = 2, and it is G-orthogonal
            // to row 0.
            const double c = inner(d, wk) / norm;
            for (int j = 0; j < n; ++j) wk[j] -= c * d[j];
        }
    }
    // Transposes w into the column layout and multiplies element j by steps[j], turning step units
    // into parameter units. In the example, column 1 becomes (−0.5·s0, s1).
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            directions[static_cast<std::size_t>(j) * n + i] = w[static_cast<std::size_t>(i) * n + j] * steps[j];
    return true;
}

} // namespace rg
