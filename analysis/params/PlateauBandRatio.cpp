#include "analysis/params/PlateauBandRatio.h"

#include "analysis/numeric/AsideFailure.h"
#include "analysis/params/CountParams.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>

namespace rg {

namespace {

// Ten bins per micrometre over one metre of height range is far beyond any profile.
constexpr double kMaxHistogramBins = 1.0e7;

double RoundHalfAwayDouble(double v) { return std::round(v); }

struct BandSearch {
    double startHeight = 0.0;  // m: upper limit of the first band
    double lowerStop = 0.0;    // t: bands move down while their lower limit stays above it
};

// Histogram of 0.1 um bins counted from the highest height, its first modal bin, and from it the
// first band and the lower limit of the band walk.
bool PrepareBandSearch(const double* z, int n, double maxZ, double minZ, BandSearch& search) {
    const double binsNeeded = RoundHalfAwayDouble((maxZ - minZ) * 10.0) + 1.0;
    if (!(binsNeeded >= 1.0) || binsNeeded > kMaxHistogramBins) return false;
    std::vector<int> histogram;
    try {
        histogram.assign(static_cast<size_t>(binsNeeded), 0);
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        return false;
    }
    for (int i = 0; i < n; ++i) {
        const double bin = RoundHalfAwayDouble((maxZ - z[i]) * 10.0);
        const size_t b = static_cast<size_t>(std::clamp(bin, 0.0, binsNeeded - 1.0));
        ++histogram[b];
    }
    size_t modal = 0;
    for (size_t b = 1; b < histogram.size(); ++b)
        if (histogram[b] > histogram[modal]) modal = b;
    const double top = RoundHalfAwayDouble(10.0 * maxZ + 1.0);
    search.startHeight = std::min((top - static_cast<double>(modal)) * 0.1 + 2.5, maxZ);
    search.lowerStop = std::max(search.startHeight - 0.1 - 5.0, minZ);
    return true;
}

// Band k runs from m - 0.1 - k * 0.01 to m - k * 0.01 (computed from k, not by repeated
// subtraction, so that both forms see the same limits). The first band is always counted.
double BandLower(const BandSearch& s, int k) { return s.startHeight - 0.1 - k * 0.01; }
double BandUpper(const BandSearch& s, int k) { return s.startHeight - k * 0.01; }

bool Extremes(const double* z, int n, double& maxZ, double& minZ) {
    if (n < 1) return false;
    maxZ = minZ = z[0];
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(z[i])) return false;
        maxZ = std::max(maxZ, z[i]);
        minZ = std::min(minZ, z[i]);
    }
    return true;
}

} // namespace

bool ParamTwiByBandWalk(const double* z, int n, double& value) {
    value = 0.0;
    double maxZ, minZ;
    BandSearch search;
    if (!Extremes(z, n, maxZ, minZ) || !PrepareBandSearch(z, n, maxZ, minZ, search)) return false;
    int bestCount = -1;
    double bestLower = BandLower(search, 0);
    for (int k = 0; k == 0 || BandLower(search, k) > search.lowerStop; ++k) {
        const int count = CountInBand(z, n, BandUpper(search, k), BandLower(search, k));
        if (count > bestCount) {
            bestCount = count;
            bestLower = BandLower(search, k);
        }
    }
    int atOrAbove = 0;
    for (int i = 0; i < n; ++i)
        if (z[i] >= bestLower) ++atOrAbove;
    value = 100.0 * atOrAbove / n;
    return true;
}

namespace {

// The band walk over the heights counted in an ascending copy [first, last) by the same comparisons.
template <class Ascending>
bool TwiFromAscending(const double* z, int n, Ascending first, Ascending last, double& value) {
    value = 0.0;
    double maxZ, minZ;
    BandSearch search;
    if (!Extremes(z, n, maxZ, minZ) || !PrepareBandSearch(z, n, maxZ, minZ, search)) return false;
    // Heights with lower <= z <= upper.
    const auto inBand = [&](double upper, double lower) {
        const auto from = std::lower_bound(first, last, lower);
        const auto to = std::upper_bound(first, last, upper);
        return to > from ? static_cast<int>(to - from) : 0;
    };
    int bestCount = -1;
    double bestLower = BandLower(search, 0);
    for (int k = 0; k == 0 || BandLower(search, k) > search.lowerStop; ++k) {
        const int count = inBand(BandUpper(search, k), BandLower(search, k));
        if (count > bestCount) {
            bestCount = count;
            bestLower = BandLower(search, k);
        }
    }
    const auto firstAtOrAbove = std::lower_bound(first, last, bestLower);
    value = 100.0 * static_cast<double>(last - firstAtOrAbove) / n;
    return true;
}

} // namespace

bool ParamTwi(const double* z, int n, double& value, std::vector<double>* sortedWork) {
    value = 0.0;
    double maxZ, minZ;
    if (!Extremes(z, n, maxZ, minZ)) return false;
    std::vector<double> local;
    std::vector<double>& sorted = sortedWork ? *sortedWork : local;
    try {
        sorted.assign(z, z + n);
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        return false;
    }
    std::sort(sorted.begin(), sorted.end());
    return TwiFromAscending(z, n, sorted.begin(), sorted.end(), value);
}

bool ParamTwiOfSorted(const double* z, const double* sortedDescending, int n, double& value) {
    value = 0.0;
    if (n < 1 || sortedDescending == nullptr) return false;
    return TwiFromAscending(z, n, std::make_reverse_iterator(sortedDescending + n),
                            std::make_reverse_iterator(sortedDescending), value);
}

} // namespace rg
