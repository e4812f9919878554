#include "analysis/spatial/SlopeParams.h"

#include "analysis/spatial/SpatialSupport.h"

#include <cstddef>
#include <algorithm>
#include <cmath>
#include <vector>

namespace rg {

namespace {

const double kPi = 4.0 * std::atan(1.0);

// Slope angles in degrees of the n - 6 local slopes, or empty when n <= 8.
std::vector<double> SlopeAngles(const double* z, int n, double spacingUM) {
    std::vector<double> angles;
    if (n <= 8) return angles;
    angles.resize(static_cast<std::size_t>(n - 6));
    LocalSlopes(z, n, spacingUM, angles.data());
    for (double& a : angles) a = std::atan(a) * 180.0 / kPi;
    return angles;
}

} // namespace

bool LocalSlopes(const double* z, int n, double spacingUM, double* out) {
    if (n < 7) return false;
    const double d = 60.0 * spacingUM;
    for (int i = 3; i <= n - 4; ++i)
        out[i - 3] = (z[i + 3] - 9.0 * z[i + 2] + 45.0 * z[i + 1] - 45.0 * z[i - 1] + 9.0 * z[i - 2] - z[i - 3]) / d;
    return true;
}

bool ParamRmsSlopeAngle(const double* z, int n, double spacingUM, double* value) {
    *value = 0.0;
    const std::vector<double> a = SlopeAngles(z, n, spacingUM);
    if (a.empty()) return false;
    double sum = 0.0;
    for (double v : a) sum += v * v;
    *value = std::sqrt(sum / a.size());
    return true;
}

bool ParamMeanSlopeAngle(const double* z, int n, double spacingUM, double* value) {
    *value = 0.0;
    const std::vector<double> a = SlopeAngles(z, n, spacingUM);
    if (a.empty()) return false;
    double sum = 0.0;
    for (double v : a) sum += v;
    *value = sum / a.size();
    return true;
}

bool ParamMedianSlopeAngle(const double* z, int n, double spacingUM, double* value) {
    *value = 0.0;
    std::vector<double> a = SlopeAngles(z, n, spacingUM);
    if (a.empty()) return false;
    // The element at (n - 6) / 2 of the ascending order (the upper one of an even count).
    const auto middle = a.begin() + static_cast<long>(a.size() / 2);
    std::nth_element(a.begin(), middle, a.end());
    *value = *middle;
    return true;
}

bool ParamSlopeAngleSkewness(const double* z, int n, double spacingUM, double* value) {
    *value = 0.0;
    const std::vector<double> a = SlopeAngles(z, n, spacingUM);
    if (a.empty()) return false;
    *value = spatial_detail::Skewness(a.data(), static_cast<int>(a.size()));
    return true;
}

bool ParamSecondMoment(const double* z, int n, double spacingUM, double* value) {
    *value = 0.0;
    if (n <= 8) return false;
    std::vector<double> s(static_cast<std::size_t>(n - 6));
    LocalSlopes(z, n, spacingUM, s.data());
    double sum = 0.0;
    for (double v : s) sum += v * v;
    *value = sum / s.size();
    return true;
}

bool ParamFourthMoment(const double* z, int n, double spacingUM, double* value) {
    *value = 0.0;
    if (n <= 12) return false;
    std::vector<double> s(static_cast<std::size_t>(n - 6)), c(static_cast<std::size_t>(n - 12));
    LocalSlopes(z, n, spacingUM, s.data());
    LocalSlopes(s.data(), n - 6, spacingUM, c.data());
    double sum = 0.0;
    for (double v : c) sum += v * v;
    *value = sum / c.size();
    return true;
}

} // namespace rg
