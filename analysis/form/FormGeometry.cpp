/*
 * Mean removal, the circle's height at an x on the branch nearer a reference, and the foot of a
 * perpendicular on a line, used by the form functions.
 */
#include "analysis/form/FormGeometry.h"

#include <cmath>
#include <utility>
#include <vector>

namespace rg {

namespace {
constexpr double kEpsilon = 2.220446049250313e-16;  // 2^-52
} // namespace

bool SubtractMean(double* values, int n) {
    if (n <= 0) return false;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += values[i];
    const double mean = sum / n;
    for (int i = 0; i < n; ++i) values[i] -= mean;
    return true;
}

bool ArcHeightAt(double x, double zRef, double radius, double centreX, double centreZ, double& outX, double& outZ) {
    const double dx = x - centreX;
    // Written negated so a NaN x or radius also fails.
    if (!(std::fabs(dx) <= radius)) {
        outX = centreX;
        outZ = centreZ;
        return false;
    }
    // At |dx| = r rounding could make the radicand slightly negative.
    const double h = std::sqrt(std::fmax(radius * radius - dx * dx, 0.0));
    const double upper = centreZ + h, lower = centreZ - h;
    outX = x;
    // On a tie the upper branch wins.
    outZ = std::fabs(upper - zRef) <= std::fabs(lower - zRef) ? upper : lower;
    return true;
}

void FootOfPerpendicular(double x, double z, double& outX, double& outZ, double m, double b) {
    // Below 2^−52 the slope counts as horizontal, where 1/m would blow up, and the foot lies
    // straight above or below the point.
    if (std::fabs(m) >= kEpsilon) {
        outX = (z + x / m - b) / (m + 1.0 / m);
        outZ = b + m * outX;
    } else {
        outX = x;
        outZ = b;
    }
}

} // namespace rg
