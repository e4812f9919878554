/*
 * Two helpers for gathered values: scaling them in place, and the range from smallest to largest.
 */
#include "importers/support/PointPairs.h"

#include <algorithm>

namespace rg {

void ScaleValues(std::span<double> values, double factor) {
    for (double& v : values) v *= factor;
}

double ValueSpan(std::span<const double> values) {
    if (values.empty()) return 0.0;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    return *hi - *lo;
}

} // namespace rg
