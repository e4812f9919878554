#include "analysis/form/PolynomialFit.h"

#include "analysis/numeric/AsideFailure.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

namespace rg {

namespace {

// A least-squares residual is orthogonal to every basis polynomial. Rounding leaves projections
// of a few √n·ε of the data's norm (below 1e-13 on 750,000 points); where the recurrence has lost
// its orthogonality (orders near the number of fitted points), they are larger by orders of
// magnitude.
double OrthogonalityTolerance(int n) { return 100.0 * std::sqrt(double(n)) * std::numeric_limits<double>::epsilon(); }

double Norm(const double* v, int n) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += v[i] * v[i];
    return std::sqrt(sum);
}

// max over k of |Σ residual_i · q_k(x_i)|. Points go through the recurrence eight at a time, so
// that the steps of one point do not wait for each other.
double LargestResidualProjection(const OrthogonalPolynomial& fit, const double* x, const double* residual, int n) {
    constexpr int kLanes = 8;
    const int m = fit.order + 1;
    double inverseBeta[kMaxPolynomialOrder + 2];
    for (int k = 0; k < m; ++k) inverseBeta[k] = 1.0 / fit.beta[k];
    double projection[kMaxPolynomialOrder + 1][kLanes] = {};
    for (int first = 0; first < n; first += kLanes) {
        const int lanes = std::min(kLanes, n - first);
        double t[kLanes] = {}, r[kLanes] = {}, previous[kLanes] = {}, current[kLanes];
        for (int l = 0; l < lanes; ++l) {
            t[l] = (x[first + l] - fit.centre) / fit.halfRange;
            r[l] = residual[first + l];  // 0 in the lanes past the end
        }
        for (int l = 0; l < kLanes; ++l) {
            current[l] = inverseBeta[0];
            projection[0][l] += r[l] * current[l];
        }
        for (int k = 0; k < fit.order; ++k) {
            for (int l = 0; l < kLanes; ++l) {
                const double next = ((t[l] - fit.alpha[k]) * current[l] - fit.beta[k] * previous[l]) * inverseBeta[k + 1];
                previous[l] = current[l];
                current[l] = next;
                projection[k + 1][l] += r[l] * next;
            }
        }
    }
    double largest = 0.0;
    for (int k = 0; k < m; ++k) {
        double sum = 0.0;
        for (int l = 0; l < kLanes; ++l) sum += projection[k][l];
        largest = std::fmax(largest, std::fabs(sum));
    }
    return largest;
}

// Adds to the coefficients the least-squares solution, in the same basis, of what the residual
// still holds: a QR factorisation built row by row with Givens rotations, so that it needs the
// triangle only and is backward stable however far the basis is from orthogonal. The residual is
// not updated.
void CorrectCoefficients(OrthogonalPolynomial& fit, const double* x, const double* residual, int n) {
    const int m = fit.order + 1;
    std::vector<double> r(static_cast<std::size_t>(m) * m, 0.0);  // upper triangle, row-major
    double rhs[kMaxPolynomialOrder + 1] = {};
    double row[kMaxPolynomialOrder + 1];
    for (int i = 0; i < n; ++i) {
        fit.BasisAt(x[i], row);
        double b = residual[i];
        for (int k = 0; k < m; ++k) {
            if (row[k] == 0.0) continue;
            double* rk = &r[static_cast<std::size_t>(k) * m];
            const double h = std::hypot(rk[k], row[k]);
            const double c = rk[k] / h, s = row[k] / h;
            rk[k] = h;
            for (int j = k + 1; j < m; ++j) {
                const double top = rk[j];
                rk[j] = c * top + s * row[j];
                row[j] = c * row[j] - s * top;
            }
            const double top = rhs[k];
            rhs[k] = c * top + s * b;
            b = c * b - s * top;
        }
    }
    double delta[kMaxPolynomialOrder + 1];
    for (int k = m - 1; k >= 0; --k) {
        const double* rk = &r[static_cast<std::size_t>(k) * m];
        double sum = rhs[k];
        for (int j = k + 1; j < m; ++j) sum -= rk[j] * delta[j];
        delta[k] = rk[k] != 0.0 ? sum / rk[k] : 0.0;
        if (!std::isfinite(delta[k])) return;  // keep the fit as the recurrence gave it
    }
    for (int k = 0; k < m; ++k) fit.coefficient[k] += delta[k];
}

} // namespace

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

void OrthogonalPolynomial::BasisAt(double x, double* q) const {
    const double t = (x - centre) / halfRange;
    q[0] = 1.0 / beta[0];
    double previous = 0.0;
    for (int k = 0; k < order; ++k) {
        q[k + 1] = ((t - alpha[k]) * q[k] - beta[k] * previous) / beta[k + 1];
        previous = q[k];
    }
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
    if (LargestResidualProjection(fit, x, residual, n) > OrthogonalityTolerance(n) * Norm(z, n))
        CorrectCoefficients(fit, x, residual, n);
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
        NoteShortOfMemory();
        return false;
    }
}

} // namespace rg
