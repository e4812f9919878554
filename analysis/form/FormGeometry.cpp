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

// The algebraic fit does not change under translation, so the data are taken about their means,
// which keeps x² and z² of a long trace from swamping the system.
bool FitCircle(const double* x, const double* z, int n, double& centreX, double& centreZ, double& radius) {
    centreX = centreZ = radius = 0.0;
    if (n < 3) return false;
    double mx = 0.0, mz = 0.0;
    for (int i = 0; i < n; ++i) {
        mx += x[i];
        mz += z[i];
    }
    mx /= n;
    mz /= n;
    double a[9] = {0.0};
    double b[3] = {0.0};
    for (int i = 0; i < n; ++i) {
        const double r[3] = {x[i] - mx, z[i] - mz, 1.0};
        const double q = (r[0] * r[0] + r[1] * r[1]) / 2.0;
        for (int j = 0; j < 3; ++j) {
            for (int k = 0; k < 3; ++k) a[j * 3 + k] += r[j] * r[k];
            b[j] += r[j] * q;
        }
    }
    if (!SolveLinearSystem(a, 3, b)) return false;
    const double r2 = b[0] * b[0] + b[1] * b[1] + 2.0 * b[2];
    const double cx = b[0] + mx, cz = b[1] + mz;
    const double r = std::sqrt(r2);
    if (!std::isfinite(cx) || !std::isfinite(cz) || !std::isfinite(r)) return false;
    centreX = cx;
    centreZ = cz;
    radius = r;
    return true;
}


bool ArcHeightAt(double x, double zRef, double radius, double centreX, double centreZ, double& outX, double& outZ) {
    const double dx = x - centreX;
    if (!(std::fabs(dx) <= radius)) {
        outX = centreX;
        outZ = centreZ;
        return false;
    }
    const double h = std::sqrt(std::fmax(radius * radius - dx * dx, 0.0));
    const double upper = centreZ + h, lower = centreZ - h;
    outX = x;
    outZ = std::fabs(upper - zRef) <= std::fabs(lower - zRef) ? upper : lower;
    return true;
}

void FootOfPerpendicular(double x, double z, double& outX, double& outZ, double m, double b) {
    if (std::fabs(m) >= kEpsilon) {
        outX = (z + x / m - b) / (m + 1.0 / m);
        outZ = b + m * outX;
    } else {
        outX = x;
        outZ = b;
    }
}

} // namespace rg
