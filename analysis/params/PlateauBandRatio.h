#pragma once
// Rtwi: the percentage of heights at or above the densest 0.1 um height band.
#include <vector>

namespace rg {

// Heights in um. False for an empty range, for heights that are not finite, and for a height
// range so wide (over 1 m) that its 0.1 um histogram is not sensible. `sortedWork`, when given,
// is reused for the sorted copy of the heights (the caller keeps it between runs).
bool ParamTwi(const double* z, int n, double& value, std::vector<double>* sortedWork = nullptr);

// The same from the heights and their copy sorted descending (a bearing curve of the same
// stretch), without sorting again.
bool ParamTwiOfSorted(const double* z, const double* sortedDescending, int n, double& value);

// The same value by the literal band walk (one pass over all heights per band position): the
// reference that the fast form is tested against.
bool ParamTwiByBandWalk(const double* z, int n, double& value);

} // namespace rg
