#pragma once
// The local extremes that the procedural motif analyser starts from.
#include <vector>

namespace rg::spatial_detail {

// Marks the local maxima of z (sign 1) or minima (sign -1): the flat start and end are skipped,
// points in strict rise or fall are not marked, any other point is marked when the nearest
// different heights on both sides are lower, and a plateau of marks keeps only its middle point.
std::vector<char> FindLocalPeaks(const double* z, int n, double sign);

} // namespace rg::spatial_detail
