/*
 * Computes height parameters of a profile: extremes, mean absolute and RMS height, skewness and
 * kurtosis, local peak-to-valley and the peaks of the two end regions. Every routine first sets
 * its out-value to 0, so a false return always leaves 0. ParamPeakToValley combines
 * ParamMaxPeakHeight and ParamMaxValleyDepth, and skewness and kurtosis share StandardisedMoment,
 * which takes Rq from ParamRmsHeight. The end peaks detrend one end region by the least-squares
 * line that FitLineByIndex fits to the points between the two end regions.
 */
#include "analysis/params/HeightParams.h"

#include "analysis/numeric/ArrayHelpers.h"

#include <cmath>

namespace rg {

namespace {

// This is the double machine epsilon; a moment denominator below it counts as zero.
constexpr double kMachineEpsilon = 2.220446049250313e-16;

// The number of points of one end region, or -1 when the region is empty or too long.
int EndRegionPoints(int n, double spacingUm, double endRegionMM) {
    if (n < 1 || !(spacingUm > 0.0)) return -1;
    // For example, a spacing of 0.5 um and a 0.1 mm region give floor(100 / 0.5) = 200 points,
    // which needs n >= 400.
    const double c = std::floor(endRegionMM * 1000.0 / spacingUm);
    // The negated comparison also rejects NaN. Both end regions must fit in n together.
    if (!(c >= 1.0) || 2.0 * c > n) return -1;
    return static_cast<int>(c);
}

bool EndPeak(const double* z, int n, double spacingUm, double endRegionMM, bool left, double& value) {
    value = 0.0;
    const int c = EndRegionPoints(n, spacingUm, endRegionMM);
    if (c < 0) return false;
    // Below two middle points the line is zero, as FitLineByIndex leaves it.
    double slope, intercept;
    // The line is fitted over z[c .. n-c-1], with index 0 at z[c].
    FitLineByIndex(z + c, n - 2 * c, slope, intercept);
    const int first = left ? 0 : n - c;
    double best = 0.0;
    for (int i = first; i < first + c; ++i) {
        // Subtracting c maps i into the middle part's index frame. With c = 2, point 0 sits at -2,
        // so the left end extrapolates the line backwards.
        const double detrended = z[i] - ((i - c) * slope + intercept);
        // The first point seeds the maximum, so a region lying wholly below the line gives its
        // largest negative value rather than 0.
        if (i == first || detrended > best) best = detrended;
    }
    value = best;
    return true;
}

// The central moment sum of order k divided by n * Rq^k, 0 when that denominator vanishes.
bool StandardisedMoment(const double* z, int n, int order, double& value) {
    value = 0.0;
    double rq;
    if (!ParamRmsHeight(z, n, rq)) return false;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const double z2 = z[i] * z[i];
        // The heights are used as they are, without subtracting their mean, since they are already
        // relative to the mean line. Any order other than 3 gives the fourth power.
        sum += order == 3 ? z2 * z[i] : z2 * z2;
    }
    const double rq2 = rq * rq;
    const double denominator = n * (order == 3 ? rq2 * rq : rq2 * rq2);
    // A flat profile has Rq = 0, so it gives 0 and still returns true.
    if (std::fabs(denominator) < kMachineEpsilon) return true;
    value = sum / denominator;
    return true;
}

} // namespace

bool ParamPeakToValley(const double* z, int n, double& value) {
    value = 0.0;
    double high, low;
    if (!ParamMaxPeakHeight(z, n, high) || !ParamMaxValleyDepth(z, n, low)) return false;
    // The valley depth is the negated minimum, so this adds: a maximum of 3 and a minimum of -2
    // give 3 + 2 = 5.
    value = high + low;
    return true;
}

bool ParamMaxPeakHeight(const double* z, int n, double& value) {
    value = 0.0;
    if (n < 1) return false;
    double high = z[0];
    for (int i = 1; i < n; ++i)
        if (z[i] > high) high = z[i];
    value = high;
    return true;
}

bool ParamMaxValleyDepth(const double* z, int n, double& value) {
    value = 0.0;
    if (n < 1) return false;
    double low = z[0];
    for (int i = 1; i < n; ++i)
        if (z[i] < low) low = z[i];
    value = -low;
    return true;
}

bool ParamMeanAbsHeight(const double* z, int n, double& value) {
    value = 0.0;
    if (n < 1) return false;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += std::fabs(z[i]);
    value = sum / n;
    return true;
}

bool ParamRmsHeight(const double* z, int n, double& value) {
    value = 0.0;
    if (n < 1) return false;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += z[i] * z[i];
    value = std::sqrt(sum / n);
    return true;
}

bool ParamSkewness(const double* z, int n, double& value) { return StandardisedMoment(z, n, 3, value); }

bool ParamKurtosis(const double* z, int n, double& value) { return StandardisedMoment(z, n, 4, value); }

bool ParamZerothMoment(const double* z, int n, double& value) {
    double rq;
    const bool ok = ParamRmsHeight(z, n, rq);
    // Rq squared equals the mean of z^2.
    value = ok ? rq * rq : 0.0;
    return ok;
}

bool ParamLocalPeakToValley(const double* z, int n, double& value) {
    value = 0.0;
    bool haveMax = false, haveMin = false;
    double highestMax = 0.0, lowestMin = 0.0;
    // Only interior points are tested, so fewer than three points leave both flags unset and the
    // call fails.
    for (int i = 1; i + 1 < n; ++i) {
        // Strict comparisons mean a point equal to a neighbour, as on a flat top, never counts.
        if (z[i] > z[i - 1] && z[i] > z[i + 1] && (!haveMax || z[i] > highestMax)) {
            highestMax = z[i];
            haveMax = true;
        }
        if (z[i] < z[i - 1] && z[i] < z[i + 1] && (!haveMin || z[i] < lowestMin)) {
            lowestMin = z[i];
            haveMin = true;
        }
    }
    // Both a maximum and a minimum must exist for a value.
    if (!haveMax || !haveMin) return false;
    value = highestMax - lowestMin;
    return true;
}

bool ParamLeftEndPeak(const double* z, int n, double spacingUm, double endRegionMM, double& value) {
    return EndPeak(z, n, spacingUm, endRegionMM, true, value);
}

bool ParamRightEndPeak(const double* z, int n, double spacingUm, double endRegionMM, double& value) {
    return EndPeak(z, n, spacingUm, endRegionMM, false, value);
}

} // namespace rg
