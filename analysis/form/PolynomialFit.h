#pragma once
// Least-squares polynomials of high order. x is mapped onto [−1, 1] and the fit is built from
// polynomials orthogonal over the fit points (three-term recurrence), so orders up to 99 keep
// their digits where normal equations in powers of x (µm) would lose them or overflow.
#include "analysis/form/FormWorkspace.h"

namespace rg {

inline constexpr int kMaxPolynomialOrder = 99;

// A fitted polynomial in the orthonormal basis of its fit points.
struct OrthogonalPolynomial {
    int order = 0;
    double centre = 0.0;     // t = (x − centre) / halfRange
    double halfRange = 1.0;
    double alpha[kMaxPolynomialOrder + 1] = {};  // recurrence: q_{k+1} = ((t − α_k)·q_k − β_k·q_{k−1}) / β_{k+1}
    double beta[kMaxPolynomialOrder + 2] = {};
    double coefficient[kMaxPolynomialOrder + 1] = {};  // of q_0 … q_order

    double Evaluate(double x) const;
    // q_0(x) … q_order(x) into q (order + 1 values).
    void BasisAt(double x, double* q) const;
    // The same polynomial in powers of x: power[k] multiplies x^k (order + 1 values). At high
    // orders on long traces these exceed the range of a double (not finite); Evaluate stays exact.
    void PowerCoefficients(double* power) const;
};

// Fits z ≈ p(x) of the given order (0 … 99) to n points. False when order < 0, order > 99,
// order ≥ n, the x span nothing or the recurrence breaks down (fewer distinct x than order + 1).
// Near order + 1 = n the recurrence loses its orthogonality; the residual then shows it, and a
// least-squares solve in the same basis corrects the coefficients.
bool FitOrthogonalPolynomial(const double* x, const double* z, int n, int order, OrthogonalPolynomial& fit,
                             FormWorkspace& ws);

// The least-squares polynomial's coefficients in powers of x (c[k] multiplies x^k, order + 1 values).
bool FitPolynomial(const double* x, const double* z, int n, double* coefficients, int order,
                   FormWorkspace* ws = nullptr);

} // namespace rg
