#include "analysis/form/CircleFit.h"

#include "analysis/numeric/LinearSolve.h"

#include <algorithm>
#include <cmath>

namespace rg {

namespace {

// The points are taken about their centroid and divided by their spread, so that every quantity
// of the fit is of order one whatever the unit, length and offset of the trace.
struct Frame {
    double mx = 0.0, mz = 0.0, scale = 0.0, inverseScale = 0.0;
    double U(double x) const { return (x - mx) * inverseScale; }
    double V(double z) const { return (z - mz) * inverseScale; }
};

bool MakeFrame(const double* x, const double* z, int n, Frame& f) {
    double mx = 0.0, mz = 0.0;
    for (int i = 0; i < n; ++i) {
        mx += x[i];
        mz += z[i];
    }
    f.mx = mx / n;
    f.mz = mz / n;
    double spread = 0.0;
    for (int i = 0; i < n; ++i) {
        const double dx = x[i] - f.mx, dz = z[i] - f.mz;
        spread += dx * dx + dz * dz;
    }
    f.scale = std::sqrt(spread / n);
    f.inverseScale = 1.0 / f.scale;
    return f.scale > 0.0 && std::isfinite(f.scale) && std::isfinite(f.mx) && std::isfinite(f.mz);
}

// The circle A(u² + v²) + Bu + Cv + D = 0 in the frame, with B = E·cos θ, C = E·sin θ and
// E = √(1 + 4AD), which keeps B² + C² − 4AD = 1.
struct Circle {
    double a = 0.0, d = 0.0, theta = 0.0;
};

// The circle in its general form, normalised; false when it has no points (all zero).
bool CircleFromGeneralForm(double a, double b, double c, double d, Circle& out) {
    const double norm = b * b + c * c - 4.0 * a * d;
    if (!(norm > 0.0) || !std::isfinite(norm)) return false;
    const double k = 1.0 / std::sqrt(norm);
    out = Circle{a * k, d * k, std::atan2(c * k, b * k)};
    return true;
}

struct Moments {
    double xx = 0.0, yy = 0.0, xy = 0.0, xz = 0.0, yz = 0.0, zz = 0.0;
};

Moments MomentsOf(const double* x, const double* z, int n, const Frame& f) {
    Moments m;
    for (int i = 0; i < n; ++i) {
        const double u = f.U(x[i]), v = f.V(z[i]);
        const double w = u * u + v * v;
        m.xx += u * u;
        m.yy += v * v;
        m.xy += u * v;
        m.xz += u * w;
        m.yz += v * w;
        m.zz += w * w;
    }
    m.xx /= n;
    m.yy /= n;
    m.xy /= n;
    m.xz /= n;
    m.yz /= n;
    m.zz /= n;
    return m;
}

// Taubin's fit (Chernov's form: Newton on the characteristic cubic from 0), written as the general
// circle so that a nearly straight trace gives a small A rather than a centre at infinity. False
// where it degenerates (an exactly straight trace).
bool TaubinStart(const Moments& m, Circle& out) {
    const double mz = m.xx + m.yy;
    const double covXY = m.xx * m.yy - m.xy * m.xy;
    const double varZ = m.zz - mz * mz;
    const double a3 = 4.0 * mz;
    const double a2 = -3.0 * mz * mz - m.zz;
    const double a1 = varZ * mz + 4.0 * covXY * mz - m.xz * m.xz - m.yz * m.yz;
    const double a0 = m.xz * (m.xz * m.yy - m.yz * m.xy) + m.yz * (m.yz * m.xx - m.xz * m.xy) - varZ * covXY;
    double root = 0.0, value = a0;
    for (int iteration = 0; iteration < 100; ++iteration) {
        const double slope = a1 + root * (2.0 * a2 + 3.0 * a3 * root);
        const double next = root - value / slope;
        if (next == root || !std::isfinite(next)) break;
        const double nextValue = a0 + next * (a1 + next * (a2 + next * a3));
        if (std::fabs(nextValue) >= std::fabs(value)) break;
        root = next;
        value = nextValue;
    }
    const double det = root * root - root * mz + covXY;
    const double b = -(m.xz * (m.yy - root) - m.yz * m.xy);
    const double c = -(m.yz * (m.xx - root) - m.xz * m.xy);
    return CircleFromGeneralForm(det, b, c, -det * mz, out);
}

// The line through the centroid along the points' principal axis (A = 0, D = 0).
Circle LineStart(const Moments& m) {
    const double axis = 0.5 * std::atan2(2.0 * m.xy, m.xx - m.yy);
    return Circle{0.0, 0.0, axis + 1.5707963267948966};
}

// One pass over the points: the sum of squared distances and, when asked, the normal equations
// JᵀJ and Jᵀd of the distances in (A, D, θ), or in (D, θ) when A is held.
struct Pass {
    double sum = 0.0;
    double jtj[9] = {};
    double jtd[3] = {};
};

bool Evaluate(const double* x, const double* z, int n, const Frame& f, const Circle& c, bool holdA, bool jacobian,
              Pass& out) {
    const double e2 = 1.0 + 4.0 * c.a * c.d;
    if (!(e2 > 0.0) || !std::isfinite(e2)) return false;
    const double e = std::sqrt(e2);
    const double cs = std::cos(c.theta), sn = std::sin(c.theta);
    const double dEdA = 2.0 * c.d / e, dEdD = 2.0 * c.a / e;
    out = Pass{};
    double sums[9] = {};
    for (int i = 0; i < n; ++i) {
        const double u = f.U(x[i]), v = f.V(z[i]);
        const double w = u * u + v * v;
        const double along = u * cs + v * sn;
        const double p = c.a * w + e * along + c.d;
        const double root = std::sqrt(std::fmax(1.0 + 4.0 * c.a * p, 0.0));
        const double distance = 2.0 * p / (1.0 + root);
        out.sum += distance * distance;
        if (!jacobian) continue;
        // ∂d/∂P = 1/√(1 + 4AP); A also enters the root itself, which adds −d²/√(1 + 4AP).
        const double inverse = 1.0 / std::fmax(root, 1e-12);
        const double jA = (w + along * dEdA - distance * distance) * inverse;
        const double jD = (1.0 + along * dEdD) * inverse;
        const double jT = e * (v * cs - u * sn) * inverse;
        sums[0] += jA * jA;
        sums[1] += jA * jD;
        sums[2] += jA * jT;
        sums[3] += jD * jD;
        sums[4] += jD * jT;
        sums[5] += jT * jT;
        sums[6] += jA * distance;
        sums[7] += jD * distance;
        sums[8] += jT * distance;
    }
    if (jacobian) {
        // Rows and columns in the order of the free parameters: (A, D, θ), or (D, θ) with A held.
        if (holdA) {
            const double jtj[4] = {sums[3], sums[4], sums[4], sums[5]};
            std::copy(jtj, jtj + 4, out.jtj);
            out.jtd[0] = sums[7];
            out.jtd[1] = sums[8];
        } else {
            const double jtj[9] = {sums[0], sums[1], sums[2], sums[1], sums[3], sums[4], sums[2], sums[4], sums[5]};
            std::copy(jtj, jtj + 9, out.jtj);
            out.jtd[0] = sums[6];
            out.jtd[1] = sums[7];
            out.jtd[2] = sums[8];
        }
    }
    return std::isfinite(out.sum);
}

// Solves (JᵀJ + λ·diag JᵀJ)·step = −Jᵀd; λ = 0 gives the Gauss–Newton step.
bool DampedStep(const Pass& at, int k, double lambda, double* step) {
    double matrix[9];
    for (int r = 0; r < k; ++r) {
        for (int s = 0; s < k; ++s) matrix[r * k + s] = at.jtj[r * k + s];
        matrix[r * k + r] += lambda * std::fmax(at.jtj[r * k + r], 1e-30);
        step[r] = -at.jtd[r];
    }
    return SolveLinearSystem(matrix, k, step);
}

// Levenberg–Marquardt from the start; the circle holds the best point reached. It stops where the
// Gauss–Newton step would gain nothing more (a test free of units and of the size of the
// residuals), or where no step lowers the sum.
bool Refine(const double* x, const double* z, int n, const Frame& f, Circle& c, bool holdA) {
    const int k = holdA ? 2 : 3;
    Pass at;
    if (!Evaluate(x, z, n, f, c, holdA, true, at)) return false;
    double lambda = 1e-3;
    for (int iteration = 0; iteration < 200 && at.sum > 0.0; ++iteration) {
        double step[3];
        if (!DampedStep(at, k, 0.0, step)) return true;
        double gain = 0.0;
        for (int r = 0; r < k; ++r) gain -= at.jtd[r] * step[r];
        if (!(gain > 1e-18 * at.sum)) return true;
        if (!DampedStep(at, k, lambda, step)) return true;
        Circle trial = c;
        int j = 0;
        if (!holdA) trial.a += step[j++];
        trial.d += step[j++];
        trial.theta += step[j];
        Pass next;
        if (Evaluate(x, z, n, f, trial, holdA, true, next) && next.sum <= at.sum) {
            c = trial;
            at = next;
            lambda = std::fmax(lambda * 0.1, 1e-12);
        } else {
            lambda *= 10.0;
            if (lambda > 1e12) return true;
        }
    }
    return true;
}

// The centre (−B/2A, −C/2A) back in the points' unit; false where it does not fit in doubles.
bool CentreOf(const Frame& f, const Circle& c, double& centreX, double& centreZ) {
    const double e = std::sqrt(1.0 + 4.0 * c.a * c.d);
    const double cx = f.mx - f.scale * e * std::cos(c.theta) / (2.0 * c.a);
    const double cz = f.mz - f.scale * e * std::sin(c.theta) / (2.0 * c.a);
    if (!std::isfinite(cx) || !std::isfinite(cz)) return false;
    centreX = cx;
    centreZ = cz;
    return true;
}

} // namespace

bool FitCircle(const double* x, const double* z, int n, double& centreX, double& centreZ, double& radius) {
    centreX = centreZ = radius = 0.0;
    if (n < 3 || !x || !z) return false;
    Frame f;
    if (!MakeFrame(x, z, n, f)) return false;
    const Moments m = MomentsOf(x, z, n, f);
    // Of the two starts, the one nearer the points; a straight trace has no Taubin circle.
    Circle start = LineStart(m);
    Circle taubin;
    Pass line, circle;
    if (!Evaluate(x, z, n, f, start, false, false, line)) return false;
    if (TaubinStart(m, taubin) && Evaluate(x, z, n, f, taubin, false, false, circle) && circle.sum < line.sum)
        start = taubin;
    if (!Refine(x, z, n, f, start, false)) return false;
    const double r = f.scale / (2.0 * std::fabs(start.a));
    double cx = 0.0, cz = 0.0;
    if (start.a == 0.0 || !std::isfinite(r) || !CentreOf(f, start, cx, cz)) {
        radius = HUGE_VAL;  // zero curvature, or too little for a centre in doubles: straight
        return true;
    }
    centreX = cx;
    centreZ = cz;
    radius = r;
    return true;
}

bool FitCircleCentre(const double* x, const double* z, int n, double radius, double& centreX, double& centreZ) {
    if (n < 2 || !x || !z || !(radius > 0.0) || !std::isfinite(centreX) || !std::isfinite(centreZ)) return false;
    Frame f;
    if (!MakeFrame(x, z, n, f)) return false;
    // The start in the general form: A = 1 / (2ρ), (B, C) = −2A·centre, D = A(|centre|² − ρ²).
    const double rho = radius / f.scale;
    const double a = 0.5 / rho;
    const double cu = f.U(centreX), cv = f.V(centreZ);
    const double reach = std::hypot(cu, cv);
    if (!(reach > 0.0) || !std::isfinite(reach)) return false;
    Circle c{a, a * (reach - rho) * (reach + rho), std::atan2(-cv, -cu)};
    return Refine(x, z, n, f, c, true) && CentreOf(f, c, centreX, centreZ);
}

} // namespace rg
