/*
 * NiceStep splits a range into a power of ten p and a factor f in [1, 10), and takes the step as p
 * times the row entry that NiceStepFactor picks for f. FirstGridLine then snaps an axis minimum
 * down to a multiple of that step. Failure returns false and never writes the out parameter.
 */
#include "graphics/GridSteps.h"

#include <cfloat>
#include <cmath>

namespace rg {

double NiceStepFactor(double f, NiceStepTable table) {
    static constexpr double kFactors[3][5] = {
        {2.0, 1.0, 0.5, 0.2, 0.1},
        {1.0, 0.5, 0.5, 0.2, 0.05},
        {1.0, 0.5, 0.2, 0.1, 0.05},
    };
    const double* row = kFactors[static_cast<int>(table)];
    // Example: a range of 37 gives p = 10 and f = 3.7, which falls in the 2 < f <= 5 slot;
    // RoundRange gives 0.5 there, for a step of 5.
    if (f > 7.0) return row[0];
    if (f > 5.0) return row[1];
    if (f > 2.0) return row[2];
    if (f > 1.0) return row[3];
    return row[4];
}

bool NiceStep(double range, NiceStepTable table, double& step) {
    if (!std::isfinite(range) || !(range > 0.0)) return false;
    double p = std::pow(10.0, std::floor(std::log10(range)));
    if (!std::isfinite(p) || !(p > 0.0)) return false;
    double f = range / p;
    // log10 may land one decade off near exact powers of ten.
    if (f >= 10.0) { p *= 10.0; f = range / p; }
    else if (f < 1.0) { p /= 10.0; f = range / p; }
    const double s = p * NiceStepFactor(f, table);
    if (!std::isfinite(s) || s < DBL_MIN) return false;
    step = s;
    return true;
}

bool FirstGridLine(double minimum, double step, double& first) {
    if (!std::isfinite(minimum) || !std::isfinite(step) || !(step > 0.0)) return false;
    // Rounds towards minus infinity, so minimum -3.2 with step 1 gives -4, and 3.2 gives 3.
    const double v = std::floor(minimum / step) * step;
    if (!std::isfinite(v)) return false;
    first = v;
    return true;
}

} // namespace rg
