/*
 * Gives the mean width and mean height of profile elements of a profile around zero. The profile
 * is cut at zero crossings into halves, each keeping its largest absolute height and its sign.
 * Halves below the height limit are dropped and runs of one kind merged, so peaks and valleys
 * alternate. Elements are then formed by a forward and a backward walk, each element widened until
 * it reaches the width limit. ParamMeanElementHeight and ParamMeanElementWidth each run the whole
 * analysis and return one of the two means.
 */
#include "analysis/spatial/ProfileElements.h"

#include "analysis/spatial/SamplingLengthParams.h"

#include <cstddef>
#include <cmath>
#include <limits>

namespace rg {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The run of halves first .. last (same kind) becomes one half: the first takes the run's largest
// height and the last one's end; the others drop out.
void MergeRun(std::vector<ProfileElementHalf>& halves, const std::vector<int>& list, std::size_t first, std::size_t last) {
    // first and last index into list, which holds indices into halves; widths are in points with
    // both ends counted.
    if (last <= first) return;
    ProfileElementHalf& head = halves[list[first]];
    for (std::size_t k = first + 1; k <= last; ++k) {
        ProfileElementHalf& h = halves[list[k]];
        if (h.height > head.height) head.height = h.height;
        h.valid = false;
    }
    head.end = halves[list[last]].end;
    head.width = head.end - head.start + 1.0;
}

bool ElementParameters(const double* z, int n, double spacingMM, double samplingLengthMM, double heightPercent,
                       double widthPercent, double* meanWidth, double* meanHeight) {
    *meanWidth = 0.0;
    *meanHeight = 0.0;
    if (n < 2) return false;
    double rz = 0.0;
    int lengths = 0;
    if (!ParamMeanRz(z, n, samplingLengthMM, spacingMM, &rz, &lengths)) return false;
    // Example: an Rz of 5 µm at 10 % gives a 0.5 µm height limit; a 0.8 mm sampling length at
    // 0.0005 mm spacing is 1600 points, so 1 % gives a width limit of 16 points.
    const double heightLimit = heightPercent * 0.01 * rz;
    const double widthLimit = (samplingLengthMM / spacingMM) * widthPercent * 0.01;
    return FindProfileElements(z, n, spacingMM, heightLimit, widthLimit, meanWidth, meanHeight);
}

} // namespace

void AddProfileElementHalf(std::vector<ProfileElementHalf>& halves, int start, int end, const double* z) {
    int top = start;
    for (int i = start + 1; i <= end; ++i)
        if (std::fabs(z[i]) > std::fabs(z[top])) top = i;
    const double height = std::fabs(z[top]);
    // A half whose samples are all zero adds nothing.
    if (height == 0.0) return;
    ProfileElementHalf h;
    h.start = start;
    h.end = end;
    h.width = end - start + 1.0;
    h.height = height;
    h.valid = true;
    h.peak = z[top] > 0.0 ? 1 : 0;
    halves.push_back(h);
}

bool FindProfileElements(const double* z, int n, double spacingMM, double heightLimitUM, double widthLimitPoints,
                         double* meanWidthMM, double* meanHeightUM) {
    *meanWidthMM = kInfinity;
    *meanHeightUM = kInfinity;
    if (n < 1) return false;

    std::vector<ProfileElementHalf> halves;  // owns every half
    int start = 0;
    for (int i = 1; i < n; ++i) {
        // Touching zero counts as a crossing, and the half ends at i − 1. For z = 1, 2, −1, −3, 0,
        // 2 the halves are 0..1 (peak, 2), 2..3 (valley, 3) and 5..5 (peak, 2); the zero at 4
        // forms a half of height zero that is dropped.
        const bool crossing = (z[i - 1] <= 0.0 && 0.0 <= z[i]) || (z[i - 1] >= 0.0 && 0.0 >= z[i]);
        if (crossing) {
            AddProfileElementHalf(halves, start, i - 1, z);
            start = i;
        }
    }
    AddProfileElementHalf(halves, start, n - 1, z);

    // Height discrimination, then runs of one kind merge into their first half. The last run is
    // merged as well, so that the scans below always see peaks and valleys alternating.
    std::vector<int> list;
    for (std::size_t k = 0; k < halves.size(); ++k) {
        if (halves[k].height < heightLimitUM) halves[k].valid = false;
        if (halves[k].valid) list.push_back(static_cast<int>(k));
    }
    std::size_t runStart = 0;
    for (std::size_t k = 1; k <= list.size(); ++k) {
        if (k == list.size() || halves[list[k]].peak != halves[list[runStart]].peak) {
            if (k > 0) MergeRun(halves, list, runStart, k - 1);
            runStart = k;
        }
    }
    // Only the surviving heads of runs are kept, in profile order, so the kind of H(k) alternates
    // with k.
    std::vector<int> work;
    for (int k : list)
        if (halves[k].valid) work.push_back(k);
    const int m = static_cast<int>(work.size());
    auto H = [&](int k) -> const ProfileElementHalf& { return halves[work[k]]; };

    double widthSum = 0.0, heightSum = 0.0;
    int count = 0;
    // Forward: elements from half 1 on; a narrow element grows by two halves.
    int previous = 1;
    // Half 0 is skipped. An element runs from half previous to half k, two halves on, its width
    // the distance between their starts; zp is the largest height of previous's kind inside it and
    // zv that of the other kind, so previous = 1, k = 3 uses H(1) and H(2).
    for (int k = 3; k < m; k += 2) {
        const double width = H(k).start - H(previous).start;
        if (width < widthLimitPoints) continue;
        double zp = 0.0, zv = 0.0;
        for (int j = previous; j < k; j += 2) zp = std::fmax(zp, H(j).height);
        for (int j = previous + 1; j < k; j += 2) zv = std::fmax(zv, H(j).height);
        widthSum += width;
        heightSum += zp + zv;
        ++count;
        previous = k;
    }
    // Backward: elements ending at half m - 2 and before.
    previous = m - 2;
    // Mirrored walk: the last half is skipped and widths run between ends. Its elements go into
    // the same sums, so the means average both walks.
    for (int k = m - 4; k >= 0; k -= 2) {
        const double width = H(previous).end - H(k).end;
        if (width < widthLimitPoints) continue;
        double zp = 0.0, zv = 0.0;
        for (int j = previous; j > k; j -= 2) zp = std::fmax(zp, H(j).height);
        for (int j = previous - 1; j > k; j -= 2) zv = std::fmax(zv, H(j).height);
        widthSum += width;
        heightSum += zp + zv;
        ++count;
        previous = k;
    }
    if (count == 0) return false;
    *meanWidthMM = widthSum / count * spacingMM;
    *meanHeightUM = heightSum / count;
    return true;
}

// Each wrapper runs the full analysis and throws away the other mean.
bool ParamMeanElementHeight(const double* z, int n, double spacingMM, double samplingLengthMM, double heightPercent,
                            double widthPercent, double* value) {
    double width = 0.0;
    return ElementParameters(z, n, spacingMM, samplingLengthMM, heightPercent, widthPercent, &width, value);
}

bool ParamMeanElementWidth(const double* z, int n, double spacingMM, double samplingLengthMM, double heightPercent,
                           double widthPercent, double* value) {
    double height = 0.0;
    return ElementParameters(z, n, spacingMM, samplingLengthMM, heightPercent, widthPercent, value, &height);
}

} // namespace rg
