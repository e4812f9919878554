/*
 * Scales every value in place and takes the largest minus the smallest, 0 for an empty vector.
 */
#include "importers/PointPairs.h"

#include <algorithm>

namespace rg {

void ScaleValues(std::vector<double>& values, double factor) {
    for (double& v : values) v *= factor;
}

double ValueSpan(const std::vector<double>& values) {
    if (values.empty()) return 0.0;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    return *hi - *lo;
}

} // namespace rg
