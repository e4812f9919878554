/*
 * Fits an asphere design's vertex position, tilt and optionally radius to profile points in mm, by
 * minimising the summed squared height differences in the asphere's rotated frame. Each public fit
 * packs its free parameters into a small array started at the middle point and wraps an objective
 * over AsphereFitData. It then runs the Powell minimiser and writes its outputs only when the
 * return is 1. Fits with x0 free also supply a per-point residual function, from which
 * ConjugateDirections builds the start directions. The radius fit varies the curvature through
 * WithRadius copies, so the caller's design stays unchanged until the fit succeeds.
 */
#include "analysis/form/AsphereFit.h"

#include "analysis/kernels/ConjugateDirections.h"
#include "analysis/kernels/Powell.h"

#include <cmath>
#include <vector>

namespace rg {

namespace {

// Convergence tolerance passed to every Powell call in this file.
constexpr double kTolerance = 1e-6;

// Each point is shifted by the vertex and rotated by θ into the asphere's frame, where its height
// v is compared with the sag at u. Example: θ = 0 gives u = x − x0 and v = z − z0, so the sum is
// the plain squared height error.
double RotatedObjective(const AsphereFitData& d, const AsphereDesign& design, double x0, double z0, double theta) {
    const AsphereSagEvaluator sag(design);
    const double c = std::cos(theta), s = std::sin(theta);
    double sum = 0.0;
    for (int i = 0; i < d.n; ++i) {
        const double dx = d.x[i] - x0, dz = d.z[i] - z0;
        const double u = c * dx - s * dz;
        const double v = c * dz + s * dx;
        const double e = v - sag(u);
        sum += e * e;
    }
    return sum;
}

// Computes the same per-point terms as RotatedObjective, unsquared, with one entry per point in
// residuals (d.n entries). Their squares sum to the objective.
void RotatedResiduals(const AsphereFitData& d, const AsphereDesign& design, double x0, double z0, double theta,
                      double* residuals) {
    const AsphereSagEvaluator sag(design);
    const double c = std::cos(theta), s = std::sin(theta);
    for (int i = 0; i < d.n; ++i) {
        const double dx = d.x[i] - x0, dz = d.z[i] - z0;
        residuals[i] = c * dz + s * dx - sag(c * dx - s * dz);
    }
}

// With x0 free, a lateral shift of an almost symmetric asphere and a tilt change the heights
// almost alike: from the plain axis steps Powell crawls along that valley until its iteration
// limit, the more surely the better the part. Starting from directions in which each step carries
// the compensating moves of the other parameters, it reaches the bottom in a few iterations.
int MinimizeAlongConjugateDirections(const char* text, const Objective& objective, const ResidualFunction& residuals,
                                     int count, double* p, const double* steps, int n, Host* host) {
    // Holds one direction of n entries per parameter, n·n in all. ConjugateDirections fills it and
    // PowellIterate uses it.
    std::vector<double> directions(static_cast<std::size_t>(n) * n);
    ConjugateDirections(residuals, count, p, steps, n, directions.data());  // false: the axis steps
    int iterations = 0;
    double minimum = 0.0;
    // The iteration count and minimum are discarded; callers act only on whether the return is 1.
    return PowellIterate(text, p, directions.data(), n, kTolerance, iterations, minimum, objective, host);
}

// The design is copied, so an objective can try radii without changing the caller's design or the
// start copy.
AsphereDesign WithRadius(const AsphereDesign& design, double radiusMM) {
    AsphereDesign copy = design;
    copy.CurvatureMM = CurvatureFromRadius(radiusMM);
    return copy;
}

// This check also guarantees that x[n / 2] and z[n / 2] exist for the start values.
bool Enough(const double* x, const double* z, int n) { return x && z && n >= 1; }

} // namespace

double AsphereOffsetObjective(const AsphereFitData& data, const AsphereDesign& design, double x0, double z0) {
    return RotatedObjective(data, design, x0, z0, 0.0);
}

double AsphereTiltObjective(const AsphereFitData& data, const AsphereDesign& design, double x0, double z0,
                            double tilt) {
    // θ = atan(−tilt); for example, tilt 0.01 gives θ ≈ −0.0100 rad.
    return RotatedObjective(data, design, x0, z0, std::atan(-tilt));
}

double AsphereTiltObjectiveFixedX(const AsphereFitData& data, const AsphereDesign& design, double fixedX0,
                                  double z0, double tilt) {
    // The fixed-x variants only forward their arguments. x0 is held constant because it is left
    // out of the minimised parameters.
    return AsphereTiltObjective(data, design, fixedX0, z0, tilt);
}

double AsphereRadiusObjective(const AsphereFitData& data, const AsphereDesign& design, double x0, double z0,
                              double tilt, double radiusMM) {
    return AsphereTiltObjective(data, WithRadius(design, radiusMM), x0, z0, tilt);
}

double AsphereRadiusObjectiveFixedX(const AsphereFitData& data, const AsphereDesign& design, double fixedX0,
                                    double z0, double tilt, double radiusMM) {
    return AsphereRadiusObjective(data, design, fixedX0, z0, tilt, radiusMM);
}

bool FitAsphereOffset(const double* x, const double* z, int n, double& x0, double& z0, const AsphereDesign& design,
                      Host* host) {
    if (!Enough(x, z, n)) return false;
    const AsphereFitData data{x, z, n};
    // The fit starts from the middle point of the set, with steps of 0.1 mm on both axes.
    double p[2] = {x[n / 2], z[n / 2]};
    const double steps[2] = {0.1, 0.1};
    // Only the progress text depends on this test; the minimisation itself is the same.
    const bool sphere = design.UsedCoefficients() == 0 && design.ConicFactor == 1.0;
    const Objective objective = [&](const double* q) { return AsphereOffsetObjective(data, design, q[0], q[1]); };
    if (PowellMinimize(sphere ? "Optimizing radius..." : "Optimizing asphere...", objective, p, steps, 2, kTolerance,
                       host) != 1)
        return false;
    // x0 and z0 change only after convergence; any other return leaves them as passed.
    x0 = p[0];
    z0 = p[1];
    return true;
}

bool FitAsphereTilt(const double* x, const double* z, int n, AspherePosition& position, const AsphereDesign& design,
                    bool xFixed, Host* host) {
    if (!Enough(x, z, n)) return false;
    const AsphereFitData data{x, z, n};
    const char* text = "Optimizing asphere...";
    if (xFixed) {
        const double fixedX0 = position.X0MM;
        // With x fixed, only z0 and tilt move, and plain Powell is used. The tilt gets a finer
        // step of 0.001.
        double p[2] = {z[n / 2], 0.0};
        const double steps[2] = {0.1, 0.001};
        const Objective objective = [&](const double* q) {
            return AsphereTiltObjectiveFixedX(data, design, fixedX0, q[0], q[1]);
        };
        if (PowellMinimize(text, objective, p, steps, 2, kTolerance, host) != 1) return false;
        position = {fixedX0, p[0], p[1]};
        return true;
    }
    // x0, z0 and tilt start at the middle point with zero tilt.
    double p[3] = {x[n / 2], z[n / 2], 0.0};
    const double steps[3] = {0.1, 0.1, 0.001};
    const Objective objective = [&](const double* q) { return AsphereTiltObjective(data, design, q[0], q[1], q[2]); };
    const ResidualFunction residuals = [&](const double* q, double* e) {
        // This uses the same atan(−tilt) rotation as the objective, so the directions are built
        // for the problem actually minimised.
        RotatedResiduals(data, design, q[0], q[1], std::atan(-q[2]), e);
    };
    if (MinimizeAlongConjugateDirections(text, objective, residuals, n, p, steps, 3, host) != 1) return false;
    position = {p[0], p[1], p[2]};
    return true;
}

double AsphereStartRadius(const double* x, const double* z, int n, const AsphereDesign& design) {
    const int mid = n / 2;
    // The circumradius of the first, middle and last points; a non-finite result marks them as
    // collinear.
    double r0 = CircumRadius(x[0], z[0], x[mid], z[mid], x[n - 1], z[n - 1]);
    if (!std::isfinite(r0)) {
        // Collinear points (a flat trace): start from the design's own radius, or very flat.
        r0 = std::fabs(design.CurvatureMM) > 1e-200 ? std::fabs(1.0 / design.CurvatureMM) : 1e6;
        if (!std::isfinite(r0)) r0 = 1e6;
    }
    // The sign follows the trace shape. Example: ends 0 and 0 with middle 1 gives 1 > 0, so the
    // start is negative (convex).
    if (z[mid] > (z[0] + z[n - 1]) / 2.0) r0 = -r0;  // convex
    return r0;
}

bool FitAsphereRadius(const double* x, const double* z, int n, AspherePosition& position, AsphereDesign& design,
                      bool xFixed, Host* host) {
    if (!Enough(x, z, n)) return false;
    const AsphereFitData data{x, z, n};
    const AsphereDesign start = design;  // the caller's design stays as it is until success
    const double r0 = AsphereStartRadius(x, z, n, start);
    // The radius step is 0.1 mm in magnitude and takes the sign of the start radius.
    const double radiusStep = r0 < 0.0 ? -0.1 : 0.1;
    const char* text = "Optimizing asphere && radius...";
    if (xFixed) {
        const double fixedX0 = position.X0MM;
        // The parameters are z0, tilt and radius. Unlike in FitAsphereTilt, the tilt step here is
        // 0.1.
        double p[3] = {z[n / 2], 0.0, r0};
        const double steps[3] = {0.1, 0.1, radiusStep};
        const Objective objective = [&](const double* q) {
            return AsphereRadiusObjectiveFixedX(data, start, fixedX0, q[0], q[1], q[2]);
        };
        if (PowellMinimize(text, objective, p, steps, 3, kTolerance, host) != 1) return false;
        position = {fixedX0, p[0], p[1]};
        // Only the curvature of the caller's design is replaced; every other design field stays as
        // passed.
        design.CurvatureMM = CurvatureFromRadius(p[2]);
        return true;
    }
    double p[4] = {x[n / 2], z[n / 2], 0.0, r0};
    const double steps[4] = {0.1, 0.1, 0.1, radiusStep};
    const Objective objective = [&](const double* q) {
        return AsphereRadiusObjective(data, start, q[0], q[1], q[2], q[3]);
    };
    const ResidualFunction residuals = [&](const double* q, double* e) {
        // The residuals rebuild the design for each trial radius q[3], matching the radius
        // objective.
        RotatedResiduals(data, WithRadius(start, q[3]), q[0], q[1], std::atan(-q[2]), e);
    };
    if (MinimizeAlongConjugateDirections(text, objective, residuals, n, p, steps, 4, host) != 1) return false;
    position = {p[0], p[1], p[2]};
    design.CurvatureMM = CurvatureFromRadius(p[3]);
    return true;
}

} // namespace rg
