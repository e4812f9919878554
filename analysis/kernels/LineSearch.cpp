/*
 * Brackets a minimum of a function of one variable and narrows it with Brent's method;
 * LineMinimize joins the two to move a point along a direction. It wraps the objective as a
 * function of the step t and starts the bracket from t = 0 and t = 1, so the step found is in
 * units of the given direction. Every evaluation goes through FiniteOrInfinity, so undefined
 * values only push the search away.
 */
#include "analysis/kernels/LineSearch.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace rg {

namespace {
// kGolden is the golden ratio, the factor by which each default bracket step grows; kGoldenSection
// = 2 − kGolden is the fraction of the larger interval that a golden-section step in Brent's
// method covers.
constexpr double kGolden = 1.618034;
// kGrowthLimit caps a parabolic extrapolation at 100 times the last interval beyond x3; kTiny
// keeps the parabola's denominator from vanishing.
constexpr double kGrowthLimit = 100.0;
constexpr double kTiny = 1e-20;
constexpr int kMaxBracketSteps = 100;
constexpr double kMaxBracketReach = 1e10;  // in units of the first step
constexpr double kGoldenSection = 0.381966;
constexpr double kAbsoluteTolerance = 1e-10;
constexpr int kMaxBrentIterations = 200;
constexpr double kLineTolerance = 2e-4;

// Gives |magnitude| with the sign of sign, zero counting as positive.
double WithSign(double magnitude, double sign) { return sign >= 0.0 ? std::fabs(magnitude) : -std::fabs(magnitude); }
} // namespace

double FiniteOrInfinity(double value) {
    return std::isfinite(value) ? value : std::numeric_limits<double>::infinity();
}

bool BracketMinimum(double& x1, double& x2, double& x3, double& f1, double& f2, double& f3, const LineFunction& f) {
    auto F = [&f](double x) { return FiniteOrInfinity(f(x)); };
    f1 = F(x1);
    f2 = F(x2);
    // Swapping makes the way from x1 to x2 the downhill direction, so the expansion always walks
    // towards lower values.
    if (f2 > f1) {
        std::swap(x1, x2);
        std::swap(f1, f2);
    }
    x3 = x2 + kGolden * (x2 - x1);
    f3 = F(x3);
    const double origin = x1;
    // The reach is measured from the downhill start; e.g. start points 0 and 1 let x3 go at most
    // 1e10 from it. The negated test also stops on a NaN abscissa.
    const double reach = kMaxBracketReach * std::fabs(x2 - x1);
    int steps = 0;
    while (f2 > f3) {
        if (++steps > kMaxBracketSteps || !(std::fabs(x3 - origin) <= reach)) return false;
        const double r = (x2 - x1) * (f2 - f3);
        const double q = (x2 - x3) * (f2 - f1);
        // u is the vertex of the parabola through the three points; q − r is floored at kTiny in
        // magnitude with its sign kept, so a collinear triple gives a huge but finite step.
        double u = x2 - ((x2 - x3) * q - (x2 - x1) * r) / (2.0 * WithSign(std::fmax(std::fabs(q - r), kTiny), q - r));
        const double ulim = x2 + kGrowthLimit * (x3 - x2);
        double fu = 0.0;
        // Vertex between x2 and x3: a value below f3 brackets with x2, u, x3, a value above f2
        // brackets with x1, x2, u; otherwise the parabola is dropped for a golden step.
        if ((x2 - u) * (u - x3) > 0.0) {
            fu = F(u);
            if (fu < f3) {
                x1 = x2; f1 = f2;
                x2 = u; f2 = fu;
                return true;
            }
            if (fu > f2) {
                x3 = u; f3 = fu;
                return true;
            }
            u = x3 + kGolden * (x3 - x2);
            fu = F(u);
        } else if ((x3 - u) * (u - ulim) > 0.0) {
            fu = F(u);
            if (fu < f3) {
                x2 = x3; f2 = f3;
                x3 = u; f3 = fu;
                u = x3 + kGolden * (x3 - x2);
                fu = F(u);
            }
        } else if ((u - ulim) * (ulim - x3) >= 0.0) {
            // A vertex beyond the limit is clamped to ulim.
            u = ulim;
            fu = F(u);
        } else {
            u = x3 + kGolden * (x3 - x2);
            fu = F(u);
        }
        // Drop the oldest point and go on with the last three.
        x1 = x2; f1 = f2;
        x2 = x3; f2 = f3;
        x3 = u; f3 = fu;
    }
    return true;
}

double BrentMinimize(double x1, double x2, double x3, double f2, const LineFunction& f, double tolerance,
                     double& xmin, bool& limitReached) {
    auto F = [&f](double x) { return FiniteOrInfinity(f(x)); };
    // a and b hold the bracket in order whatever the order of x1 and x3; x is the best point, w
    // the second best, v the previous w.
    double a = std::fmin(x1, x3), b = std::fmax(x1, x3);
    double x = x2, w = x2, v = x2;
    double fx = FiniteOrInfinity(f2), fw = fx, fv = fx;
    double d = 0.0, e = 0.0;
    limitReached = false;
    for (int iter = 0; iter < kMaxBrentIterations; ++iter) {
        const double xm = 0.5 * (a + b);
        // The absolute floor lets a minimum at t = 0 end, where the relative tolerance alone would
        // be zero.
        const double tol1 = tolerance * std::fabs(x) + kAbsoluteTolerance;
        const double tol2 = 2.0 * tol1;
        // Stops when both ends of the bracket lie within tol2 of x: the distance to the farther
        // end is |x − xm| + (b − a)/2.
        if (std::fabs(x - xm) <= tol2 - 0.5 * (b - a)) {
            xmin = x;
            return fx;
        }
        bool golden = true;
        // A parabola is tried only when the step before last moved more than tol1; e carries that
        // length.
        if (std::fabs(e) > tol1) {
            const double r = (x - w) * (fx - fv);
            double q = (x - v) * (fx - fw);
            double p = (x - v) * q - (x - w) * r;
            q = 2.0 * (q - r);
            // The sign of p is flipped so q can be taken positive; p/q is then the step to the
            // parabola's vertex.
            if (q > 0.0) p = -p;
            q = std::fabs(q);
            const double previous = e;
            e = d;
            // The parabola is used only when finite, inside the bracket and shrinking fast enough.
            if (std::isfinite(p) && std::isfinite(q) && std::fabs(p) < std::fabs(0.5 * q * previous) &&
                p > q * (a - x) && p < q * (b - x)) {
                d = p / q;
                const double u = x + d;
                // A vertex too close to either end is replaced by a tol1 step towards the centre.
                if (u - a < tol2 || b - u < tol2) d = WithSign(tol1, xm - x);
                golden = false;
            }
        }
        if (golden) {
            // Golden-section step into the larger side of the bracket.
            e = x >= xm ? a - x : b - x;
            d = kGoldenSection * e;
        }
        // No evaluation is closer than tol1 to x.
        const double u = std::fabs(d) >= tol1 ? x + d : x + WithSign(tol1, d);
        const double fu = F(u);
        // u is no worse: it becomes the best point and the bracket shrinks to the side of x that
        // holds u.
        if (fu <= fx) {
            if (u >= x) a = x; else b = x;
            v = w; fv = fw;
            w = x; fw = fx;
            x = u; fx = fu;
        } else {
            // u is worse: it becomes the new end on its side and may replace w or v.
            if (u < x) a = u; else b = u;
            if (fu <= fw || w == x) {
                v = w; fv = fw;
                w = u; fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u; fv = fu;
            }
        }
    }
    // After 200 iterations the best point so far is returned and the limit flagged.
    limitReached = true;
    xmin = x;
    return fx;
}

void LineMinimize(double* point, double* direction, int n, double& value, const Objective& objective,
                  LineSearchReport& report) {
    report = {};
    // trial is reused by every evaluation; the lambda reads point by reference, so point must not
    // change during the search.
    std::vector<double> trial(n);
    const LineFunction along = [&](double t) {
        for (int j = 0; j < n; ++j) trial[j] = point[j] + t * direction[j];
        return objective(trial.data());
    };
    // x1 = 0 is the current point and x2 = 1 one full direction; the rest are filled by
    // BracketMinimum.
    double x1 = 0.0, x2 = 1.0, x3 = 0.0, f1 = 0.0, f2 = 0.0, f3 = 0.0;
    double step = 0.0;
    if (BracketMinimum(x1, x2, x3, f1, f2, f3, along)) {
        value = BrentMinimize(x1, x2, x3, f2, along, kLineTolerance, step, report.brentLimitReached);
    } else {
        report.unbounded = true;
        // No bracket within the step limit: take the lowest point reached.
        step = x2;
        value = f2;
        // An outer point may be infinite after a runaway extrapolation, so it is taken only when
        // finite.
        if (std::isfinite(x3) && f3 < value) { step = x3; value = f3; }
        if (std::isfinite(x1) && f1 < value) { step = x1; value = f1; }
    }
    // Scaling the direction first makes it the displacement just added; a step of 0 leaves the
    // point and zeroes the direction.
    for (int j = 0; j < n; ++j) {
        direction[j] *= step;
        point[j] += direction[j];
    }
}

} // namespace rg
