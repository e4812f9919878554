/*
 * Resamples a reader's x–z list into the call's height buffer, and provides scaling and span
 * helpers for value vectors.
 */
#include "importers/PointList.h"

#include "analysis/numeric/Resample.h"

#include <algorithm>

namespace rg {

bool StoreResampled(ProfileReadCall& call, PointList& points, double tipRadiusUm) {
    const int n = points.Count();
    // A null buffer, fewer than 2 points or more than maxPoints is refused before resampling.
    if (n < 2 || n > call.maxPoints || !call.heights) return false;
    double spacing = 0.0;
    // Only an exact return of n counts as success; otherwise count and spacing are not set.
    if (ResampleEquallySpaced(points.x.data(), points.z.data(), call.heights, n, call.maxPoints, spacing,
                              tipRadiusUm) != n)
        return false;
    call.count = n;
    call.spacing = spacing;
    return true;
}

void ScaleValues(std::vector<double>& values, double factor) {
    for (double& v : values) v *= factor;
}

double ValueSpan(const std::vector<double>& values) {
    if (values.empty()) return 0.0;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    return *hi - *lo;
}

} // namespace rg
