/*
 * Evaluates the asphere sag and the small geometry the asphere fits share. AsphereSagEvaluator
 * works out E·κ², the aperture limit and whether the conic term applies once, then evaluates the
 * sag about the vertex, directly inside the limit and as a straight extension beyond it.
 * AsphereSag adds the vertex height and tilt about x0 on top of that. AsphereNormalFoot drops a
 * perpendicular onto a secant of the sag, and CircumRadius and CurvatureFromRadius turn points
 * into radii and radii into curvature.
 */
#include "analysis/form/AsphereSag.h"

#include "analysis/form/FormGeometry.h"

#include <cmath>
#include <limits>

namespace rg {

namespace {
constexpr double kEpsilon = 2.220446049250313e-16;  // 2^-52
constexpr double kNoLimit = 9.9e100;
} // namespace

// design_ is a reference, so the design must outlive the evaluator; terms_ is the count clamped to
// 0 … 50.
AsphereSagEvaluator::AsphereSagEvaluator(const AsphereDesign& design)
    : design_(design), terms_(design.UsedCoefficients()), kappa_(design.CurvatureMM) {
    k_ = design.ConicFactor * kappa_ * kappa_;
    // With k ≤ 2^−52 the radicand 1 − k·r² never reaches zero for any r, so no limit applies; this
    // includes E ≤ 0. Example: κ = 0.1, E = 1 gives k = 0.01 and a limit of 10 mm.
    limit_ = k_ > kEpsilon ? std::sqrt(1.0 / k_) : kNoLimit;
    // Below 1e−200 the curvature counts as zero and only the polynomial remains.
    conic_ = std::fabs(kappa_) > 1e-200;
}

double AsphereSagEvaluator::Inside(double r) const {
    double poly = 0.0;
    if (terms_ >= 1) {
        // Horner's scheme on Σ A_j·r^(j+1) = r·(A_0 + r·(A_1 + …)).
        for (int j = terms_ - 1; j >= 0; --j) poly = poly * r + design_.Coefficients[j];
        poly *= r;
    }
    if (conic_) {
        // At the limit 1 − k·r² can come out just below 0 by rounding; the curve ends there.
        const double radicand = std::fmax(1.0 - k_ * r * r, 0.0);
        // κr²/(1 + √(1 − kr²)) equals (1 − √(1 − kr²))/(E·κ) but stays finite for E = 0 and keeps
        // its digits at small r.
        poly += kappa_ * r * r / (1.0 + std::sqrt(radicand));
    }
    return poly;
}

double AsphereSagEvaluator::operator()(double r) const {
    if (r >= -limit_ && r <= limit_) return Inside(r);
    const double side = r > 0.0 ? 1.0 : -1.0;
    // Both anchors lie just inside the limit on r's side, so the line continues the curve's end
    // secant.
    const double r1 = side * 0.9999 * limit_;
    const double r2 = side * 0.9999 * 0.999 * limit_;
    const double z1 = Inside(r1), z2 = Inside(r2);
    // Linear extrapolation from r1 with the secant slope of the two anchors.
    return z1 + (z1 - z2) / (r1 - r2) * (r - r1);
}

double AsphereSag(double x, const AspherePosition& position, const AsphereDesign& design) {
    const double r = x - position.X0MM;
    return position.Z0MM + position.Tilt * r + AsphereSagEvaluator(design)(r);
}

bool AsphereNormalFoot(double u, double v, double h, const AspherePosition& position, const AsphereDesign& design,
                       double& outX, double& outZ) {
    // A forward-difference secant over h, so h must not be 0; its intercept c0 − u·m puts the line
    // through (u, c0).
    const double c0 = AsphereSag(u, position, design);
    const double c1 = AsphereSag(u + h, position, design);
    const double m = (c1 - c0) / h;
    FootOfPerpendicular(u, v, outX, outZ, m, c0 - u * m);
    return true;
}

double CircumRadius(double x1, double z1, double x2, double z2, double x3, double z3) {
    const double a = std::hypot(x2 - x1, z2 - z1);
    const double b = std::hypot(x3 - x2, z3 - z2);
    const double c = std::hypot(x1 - x3, z1 - z3);
    // Twice the triangle's area from the cross product: Heron's product cancels to nothing (or
    // below zero) on the needle-shaped triangle of a long, shallow trace.
    const double cross = std::fabs((x2 - x1) * (z3 - z1) - (x3 - x1) * (z2 - z1));
    // The negated test also sends NaN coordinates to +∞.
    if (!(cross > 0.0)) return std::numeric_limits<double>::infinity();
    return a * b * c / (2.0 * cross);
}

double CurvatureFromRadius(double radiusMM) {
    // Both +0 and −0 compare not below 0, so either gives +1e100.
    if (std::fabs(radiusMM) <= 1e-200) return radiusMM < 0.0 ? -1e100 : 1e100;
    return 1.0 / radiusMM;
}

} // namespace rg
