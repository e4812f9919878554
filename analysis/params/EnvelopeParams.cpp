/*
 * Measures voids between a profile and its closing envelope, and convexities over its opening
 * envelope, finding contacts by exact equality. The Ensure routines build an envelope only when
 * the caller's cached one is invalid; the opening one is the negated closing envelope of the
 * negated profile. CollectVoids walks the contacts once and sums depth, width, aspect and area per
 * accepted void. VoidMean divides the sum chosen by member pointer by the number of starts and
 * scales it to the output unit.
 */
#include "analysis/params/EnvelopeParams.h"

namespace rg {

namespace {

// Voids under the closing envelope: every start counts in the divisor of the means; a void is
// accepted when it ends after a start that is not the first point and spans more than 3 points.
struct VoidStatistics {
    int starts = 0;
    double sumAspect = 0.0;
    double sumMaxDepth = 0.0;
    double sumWidthUm = 0.0;
    double sumAreaUm2 = 0.0;
};

VoidStatistics CollectVoids(const double* z, const double* e, int n, double spacingUm) {
    VoidStatistics v;
    // c stays −1 until the first departure, and the test c > 0 below also rejects a void that
    // leaves contact at index 0.
    int c = -1;
    for (int j = 1; j < n; ++j) {
        if (z[j - 1] == e[j - 1] && z[j] < e[j]) {
            c = j - 1;
            ++v.starts;
        } else if (z[j - 1] < e[j - 1] && z[j] == e[j] && c > 0 && j - c > 2) {
            // Width counts points, not intervals: c = 10 and j = 14 give 5 × spacingUm.
            const double width = (j - c + 1) * spacingUm;
            const double depth = MaxGapBetween(z, e, c, j);
            v.sumAspect += depth / width;
            v.sumMaxDepth += depth;
            v.sumWidthUm += width;
            v.sumAreaUm2 += GapArea(z, e, c, j, spacingUm);
        }
    }
    return v;
}

// First index of the largest upper - lower, -1 for an empty range.
int IndexOfLargestGap(const double* lower, const double* upper, int n) {
    int best = -1;
    for (int k = 0; k < n; ++k)
        if (best < 0 || upper[k] - lower[k] > upper[best] - lower[best]) best = k;
    return best;
}

bool VoidMean(const double* z, const double* e, int n, double spacingUm, double VoidStatistics::*sum,
              double scale, double& value) {
    value = 0.0;
    if (n <= 1) return false;
    const VoidStatistics v = CollectVoids(z, e, n, spacingUm);
    if (v.starts == 0) return false;
    // Rejected voids still count in starts, so 4 starts with 3 accepted divide the sum by 4. scale
    // converts µm to mm (0.001) or µm² to mm² (1e-6).
    value = v.*sum / v.starts * scale;
    return true;
}

} // namespace

bool EnsureClosingEnvelope(const double* z, double* e, int n, double spacingUm, double radiusUm,
                           bool envelopeValid, const EnvelopeBuilder& build) {
    // A cached envelope returns true untouched, even when n < 3.
    if (envelopeValid) return true;
    if (n < 3 || !build) return false;
    return build(z, e, spacingUm, n, radiusUm);
}

bool EnsureOpeningEnvelope(const double* z, double* e, double* scratch, int n, double spacingUm,
                           double radiusUm, bool envelopeValid, const EnvelopeBuilder& build) {
    if (envelopeValid) return true;
    if (n < 3 || !build || scratch == nullptr) return false;
    for (int k = 0; k < n; ++k) scratch[k] = -z[k];
    if (!build(scratch, e, spacingUm, n, radiusUm)) return false;
    // Negation is exact, so contacts still compare equal to the profile's heights.
    for (int k = 0; k < n; ++k) e[k] = -e[k];
    return true;
}

double MaxGapBetween(const double* lower, const double* upper, int start, int end) {
    double best = upper[start] - lower[start];
    for (int k = start + 1; k <= end; ++k)
        if (upper[k] - lower[k] > best) best = upper[k] - lower[k];
    return best;
}

double GapArea(const double* lower, const double* upper, int start, int end, double spacingUm) {
    double sum = 0.0;
    for (int k = start; k <= end; ++k) sum += upper[k] - lower[k];
    // The mean gap over end − start + 1 points is multiplied by end − start intervals. For
    // example, gaps 0, 2, 2, 0 at spacing 1 give 4 / 4 · 3 = 3 µm².
    return sum / (end - start + 1) * (end - start) * spacingUm;
}

bool ParamMeanVoidDepth(const double* z, const double* e, int n, double& value) {
    value = 0.0;
    if (n < 1) return false;
    double sum = 0.0;
    // Contact points add zero, so the mean runs over the whole range, not only over the voids.
    for (int k = 0; k < n; ++k) sum += e[k] - z[k];
    value = sum / n;
    return true;
}

bool ParamMaxVoidDepth(const double* z, const double* e, int n, double& value) {
    value = 0.0;
    const int k = IndexOfLargestGap(z, e, n);
    if (k < 0) return false;
    value = e[k] - z[k];
    return true;
}

bool ParamMaxVoidDepthLocation(const double* z, const double* e, int n, double spacingUm, double& value) {
    value = 0.0;
    const int k = IndexOfLargestGap(z, e, n);
    if (k < 0) return false;
    // Index times spacing gives µm, and ×0.001 gives mm from the start of the range: k = 250 at 2
    // µm gives 0.5 mm.
    value = k * spacingUm * 0.001;
    return true;
}

bool ParamVoidCount(const double* z, const double* e, int n, double spacingUm, double& value) {
    value = 0.0;
    if (n < 1 || !(spacingUm > 0.0)) return false;
    int departures = 0;
    for (int k = 0; k + 1 < n; ++k)
        if (z[k] == e[k] && z[k + 1] < e[k + 1]) ++departures;
    // The length is taken as n·spacingUm µm, and ×0.0001 turns it into cm. For example, 5
    // departures over 10000 points at 1 µm give 5 /cm.
    value = departures / (n * spacingUm * 0.0001);
    return true;
}

bool ParamMeanVoidAspect(const double* z, const double* e, int n, double spacingUm, double& value) {
    return VoidMean(z, e, n, spacingUm, &VoidStatistics::sumAspect, 1.0, value);
}

bool ParamMeanVoidMaxDepth(const double* z, const double* e, int n, double& value) {
    // Spacing feeds only width and area, which this mean does not read.
    return VoidMean(z, e, n, 1.0, &VoidStatistics::sumMaxDepth, 1.0, value);
}

bool ParamMeanVoidWidth(const double* z, const double* e, int n, double spacingUm, double& value) {
    return VoidMean(z, e, n, spacingUm, &VoidStatistics::sumWidthUm, 0.001, value);
}

bool ParamMeanVoidArea(const double* z, const double* e, int n, double spacingUm, double& value) {
    return VoidMean(z, e, n, spacingUm, &VoidStatistics::sumAreaUm2, 1e-6, value);
}

bool ParamMaxConvexity(const double* z, const double* e, int n, double& value) {
    value = 0.0;
    // Swapping the arguments makes the gap z − e, the height above the opening envelope.
    const int k = IndexOfLargestGap(e, z, n);
    if (k < 0) return false;
    value = z[k] - e[k];
    return true;
}

bool ParamMaxConvexityLocation(const double* z, const double* e, int n, double spacingUm, double& value) {
    value = 0.0;
    const int k = IndexOfLargestGap(e, z, n);
    if (k < 0) return false;
    value = k * spacingUm * 0.001;
    return true;
}

bool ParamMeanConvexityHeight(const double* z, const double* e, int n, double& value) {
    value = 0.0;
    if (n <= 1) return false;
    int c = -1, accepted = 0;
    double sum = 0.0;
    for (int i = 1; i < n; ++i) {
        if (z[i - 1] == e[i - 1] && z[i] > e[i]) {
            c = i - 1;
        } else if (c >= 0 && z[i - 1] > e[i - 1] && z[i] == e[i] && i - c > 2) {
            sum += MaxGapBetween(e, z, c, i);
            ++accepted;
        }
    }
    if (accepted == 0) return false;
    value = sum / accepted;
    return true;
}

} // namespace rg
