#include "analysis/form/PolynomialFit.h"

#include <cmath>
#include <new>
#include <vector>

namespace rg {

double OrthogonalPolynomial::Evaluate(double x) const {
    const double t = (x - centre) / halfRange;
    double previous = 0.0;
    double current = 1.0 / beta[0];
    double sum = coefficient[0] * current;
    for (int k = 0; k < order; ++k) {
        const double next = ((t - alpha[k]) * current - beta[k] * previous) / beta[k + 1];
        previous = current;
        current = next;
        sum += coefficient[k + 1] * current;
    }
    return sum;
}

void OrthogonalPolynomial::PowerCoefficients(double* power) const {
    const int m = order + 1;
    // Power coefficients of q_k in t, built by the same recurrence.
    std::vector<double> previous(m, 0.0), current(m, 0.0), next(m, 0.0), inT(m, 0.0);
    current[0] = 1.0 / beta[0];
    for (int j = 0; j < m; ++j) inT[j] = coefficient[0] * current[j];
    for (int k = 0; k < order; ++k) {
        for (int j = 0; j < m; ++j) {
            const double shifted = j > 0 ? current[j - 1] : 0.0;
            next[j] = (shifted - alpha[k] * current[j] - beta[k] * previous[j]) / beta[k + 1];
        }
        previous.swap(current);
        current.swap(next);
        for (int j = 0; j < m; ++j) inT[j] += coefficient[k + 1] * current[j];
    }
    // t = (x − c)/h: expand Σ a_j·((x − c)/h)^j by Horner's scheme on polynomials in x.
    for (int j = 0; j < m; ++j) power[j] = 0.0;
    for (int j = m - 1; j >= 0; --j) {
        // power ← power·(x − c)/h + a_j
        for (int i = m - 1; i >= 1; --i) power[i] = (power[i - 1] - centre * power[i]) / halfRange;
        power[0] = -centre * power[0] / halfRange + inT[j];
    }
}

bool FitOrthogonalPolynomial(const double* x, const double* z, int n, int order, OrthogonalPolynomial& fit,
                             FormWorkspace& ws) {
    if (order < 0 || order > kMaxPolynomialOrder || order >= n || n < 1) return false;
    double lo = x[0], hi = x[0];
    for (int i = 1; i < n; ++i) {
        lo = std::fmin(lo, x[i]);
        hi = std::fmax(hi, x[i]);
    }
    fit = OrthogonalPolynomial{};
    fit.order = order;
    fit.centre = (lo + hi) / 2.0;
    fit.halfRange = (hi - lo) / 2.0;
    if (!(fit.halfRange > 0.0)) {
        if (order > 0) return false;
        fit.halfRange = 1.0;
    }
    double* previous = ws.Doubles(FormSlot::OrthoPrevious, n);
    double* current = ws.Doubles(FormSlot::OrthoCurrent, n);
    double* residual = ws.Doubles(FormSlot::OrthoResidual, n);
    // previous holds t until the first step needs it as q_{-1} = 0; t is recomputed on the fly.
    auto tOf = [&](int i) { return (x[i] - fit.centre) / fit.halfRange; };
    fit.beta[0] = std::sqrt(static_cast<double>(n));
    for (int i = 0; i < n; ++i) {
        current[i] = 1.0 / fit.beta[0];
        previous[i] = 0.0;
        residual[i] = z[i];
    }
    for (int k = 0;; ++k) {
        // Projection on q_k, taken from the running residual (modified Gram-Schmidt).
        double c = 0.0;
        for (int i = 0; i < n; ++i) c += residual[i] * current[i];
        fit.coefficient[k] = c;
        for (int i = 0; i < n; ++i) residual[i] -= c * current[i];
        if (k == order) break;
        double a = 0.0;
        for (int i = 0; i < n; ++i) a += tOf(i) * current[i] * current[i];
        fit.alpha[k] = a;
        double norm2 = 0.0;
        for (int i = 0; i < n; ++i) {
            const double next = (tOf(i) - a) * current[i] - fit.beta[k] * previous[i];
            previous[i] = next;  // holds the unnormalised q_{k+1} for now
            norm2 += next * next;
        }
        const double norm = std::sqrt(norm2);
        if (!(norm > 1e-12) || !std::isfinite(norm)) return false;
        fit.beta[k + 1] = norm;
        for (int i = 0; i < n; ++i) {
            const double next = previous[i] / norm;
            previous[i] = current[i];
            current[i] = next;
        }
    }
    for (int k = 0; k <= order; ++k)
        if (!std::isfinite(fit.coefficient[k])) return false;
    return true;
}

bool FitPolynomial(const double* x, const double* z, int n, double* coefficients, int order, FormWorkspace* ws) {
    try {
        FormWorkspaceRef work(ws);
        OrthogonalPolynomial fit;
        if (!FitOrthogonalPolynomial(x, z, n, order, fit, *work)) return false;
        fit.PowerCoefficients(coefficients);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace rg
