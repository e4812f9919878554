#include "analysis/params/RkFamily.h"
#include "analysis/numeric/ArrayHelpers.h"

#include "analysis/numeric/AsideFailure.h"
#include "analysis/params/SortedHeights.h"

#include <cmath>
#include <new>

namespace rg {

namespace {

constexpr double kSecantWidthPercent = 40.0;

// First index whose height is at or below the level, moved back by one when the previous height
// is at least as close to it; -1 when no height reaches the level.
int IndexAtHeight(const double* s, int n, double level) {
    for (int i = 0; i < n; ++i) {
        if (s[i] <= level) {
            if (i > 0 && std::fabs(s[i - 1] - level) <= std::fabs(s[i] - level)) return i - 1;
            return i;
        }
    }
    return -1;
}

bool Fail(RkValues& out) {
    out = RkValues{};
    return false;
}

} // namespace

bool FindNearestIndexInRange(const double* a, int n, double x, int& index) {
    index = 0;
    if (n <= 0) return false;
    if (x <= a[0]) return false;
    if (x >= a[n - 1]) {
        index = n - 1;
        return false;
    }
    int lo = 0, hi = n - 1;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (a[mid] == x) {
            index = mid;
            return true;
        }
        if (a[mid] < x) lo = mid;
        else hi = mid;
    }
    index = (a[hi] - x < x - a[lo]) ? hi : lo;
    return true;
}

namespace {

// FindNearestIndexInRange for targets that never decrease, on a strictly ascending array: the
// bracketing pair is found by walking on from the last one rather than by bisection, with the
// same answer (on a strictly ascending array the bisection finds the one element equal to the
// target, or else the pair that brackets it).
class AscendingNearest {
public:
    AscendingNearest(const double* a, int n) : a_(a), n_(n) {}
    bool Find(double target, int& index) {
        index = 0;
        if (n_ <= 0 || target <= a_[0]) return false;
        if (target >= a_[n_ - 1]) {
            index = n_ - 1;
            return false;
        }
        while (a_[lo_ + 1] < target) ++lo_;  // a_[lo_] < target <= a_[lo_ + 1]
        const int hi = lo_ + 1;
        index = a_[hi] == target || a_[hi] - target < target - a_[lo_] ? hi : lo_;
        return true;
    }

private:
    const double* a_;
    int n_;
    int lo_ = 0;
};

bool StrictlyAscending(const double* a, int n) {
    for (int i = 1; i < n; ++i)
        if (!(a[i - 1] < a[i])) return false;
    return true;
}

template <class Nearest>
bool FlattestSecant(const double* x, const double* s, int n, Nearest&& nearest, int& start, int& end) {
    int idx = 0;
    if (!nearest(x[0] + kSecantWidthPercent, idx)) return false;
    double best = s[0] - s[idx];
    start = 0;
    end = idx;
    for (int i = 1; i < n; ++i) {
        if (!nearest(x[i] + kSecantWidthPercent, idx)) break;
        const double drop = s[i] - s[idx];
        if (drop < best) {
            best = drop;
            start = i;
            end = idx;
        }
    }
    return true;
}

} // namespace

bool FindFlattestSecant(const double* x, const double* s, int n, int& start, int& end) {
    start = end = 0;
    if (n <= 0) return false;
    // The targets x[i] + 40 % grow with i on an ascending axis: one walk along it serves them all.
    if (StrictlyAscending(x, n)) {
        AscendingNearest walk(x, n);
        return FlattestSecant(x, s, n, [&](double target, int& index) { return walk.Find(target, index); }, start, end);
    }
    return FlattestSecant(
            x, s, n, [&](double target, int& index) { return FindNearestIndexInRange(x, n, target, index); }, start,
            end);
}

bool FitLeastSquaresLine(const double* x, const double* y, int count, double& slope, double& intercept) {
    double s = 0.0, b = 0.0;
    if (!FitLine(x, y, count, s, b)) return false;
    slope = s;
    intercept = b;
    return true;
}

bool ComputeRkFromCurve(RkValues& out, const double* x, const double* s, int n) {
    out = RkValues{};
    if (n < 10) return false;

    int start = 0, end = 0;
    if (!FindFlattestSecant(x, s, n, start, end)) return Fail(out);

    double slope = 0.0, intercept = 0.0;
    if (!FitLeastSquaresLine(x + start, s + start, end - start, slope, intercept)) slope = intercept = 0.0;
    const double upper = intercept;
    const double lower = intercept + 100.0 * slope;

    const int i = IndexAtHeight(s, n, upper);
    const int j = IndexAtHeight(s, n, lower);
    if (i < 0 || j < 0) return Fail(out);

    out.upperCore = upper;
    out.lowerCore = lower;
    out.rk = upper - lower;
    out.mr1 = x[i];
    out.mr2 = x[j];
    if (i > 0) {
        double area = 0.0;
        for (int k = 0; k < i; ++k) area += ((s[k] + s[k + 1]) / 2.0 - upper) * (x[k + 1] - x[k]);
        out.rpk = 2.0 * area / out.mr1;
    }
    if (j < n - 1) {
        double area = 0.0;
        for (int k = j; k < n - 1; ++k) area += (lower - (s[k] + s[k + 1]) / 2.0) * (x[k + 1] - x[k]);
        out.rvk = 2.0 * area / (100.0 - out.mr2);
    }
    return true;
}

bool ComputeRkFamily(RkValues& out, const double* heights, int n, RkWorkspace* work) {
    out = RkValues{};
    RkWorkspace local;
    RkWorkspace& w = work ? *work : local;
    if (!CopySortedDescending(heights, n, w.sorted)) return false;
    try {
        w.ratios.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        return false;
    }
    FillMaterialRatioAxis(n, w.ratios.data());
    return ComputeRkFromCurve(out, w.ratios.data(), w.sorted.data(), n);
}

} // namespace rg
