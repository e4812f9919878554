#pragma once
// One-dimensional minimisation for the Powell minimiser: golden-ratio bracketing with parabolic
// extrapolation, then Brent's method. Function values that are not finite (NaN, ±∞) count as +∞,
// so a search never walks into a region where the objective is undefined.
#include <functional>

namespace rg {

using LineFunction = std::function<double(double)>;
// The objective of the minimiser: the parameters in, the value out.
using Objective = std::function<double(const double*)>;

// NaN and ±∞ become +∞.
double FiniteOrInfinity(double value);

// From the start points x1 and x2, finds x1, x2, x3 with f2 ≤ f1 and f2 ≤ f3 (x2 between the two).
// False when no bracket was found within 100 expansion steps or 1e10 times the first step (an
// objective that falls without bound); the triple then holds the last points tried.
bool BracketMinimum(double& x1, double& x2, double& x3, double& f1, double& f2, double& f3, const LineFunction& f);

// Brent's method on the bracket x1, x2, x3 (f2 = f(x2) known) with the relative tolerance; the
// abscissa of the minimum goes to xmin, its value is returned. limitReached is set when 200
// iterations did not converge (the best point so far is returned).
double BrentMinimize(double x1, double x2, double x3, double f2, const LineFunction& f, double tolerance,
                     double& xmin, bool& limitReached);

// What a line search ran into.
struct LineSearchReport {
    bool brentLimitReached = false;  // Brent's 200 iterations did not converge
    bool unbounded = false;          // no bracket: the objective kept falling along the line
};

// Minimises the objective along the direction from the point: the point moves to the minimum (the
// lowest point reached when unbounded) and the direction is scaled by the step taken; value gets
// the objective there.
void LineMinimize(double* point, double* direction, int n, double& value, const Objective& objective,
                  LineSearchReport& report);

} // namespace rg
