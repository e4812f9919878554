#include "analysis/numeric/Resample.h"

#include "analysis/numeric/Rounding.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace rg {

namespace {

void SiftDown(double* x, double* z, int base, int start, int size) {
    int root = start;
    for (;;) {
        int child = 2 * root + 1;
        if (child >= size) return;
        if (child + 1 < size && x[base + child] < x[base + child + 1]) ++child;
        if (!(x[base + root] < x[base + child])) return;
        SwapDoublePair(x, z, base + root, base + child);
        root = child;
    }
}

// The fallback for ranges on which the middle pivot keeps splitting badly: O(n log n) always.
void HeapSortPairs(double* x, double* z, int first, int last) {
    const int size = last - first + 1;
    for (int start = size / 2 - 1; start >= 0; --start) SiftDown(x, z, first, start, size);
    for (int end = size - 1; end > 0; --end) {
        SwapDoublePair(x, z, first, first + end);
        SiftDown(x, z, first, 0, end);
    }
}

int DepthBudget(int size) {
    int depth = 0;
    while (size > 1) { size >>= 1; ++depth; }
    return 2 * depth + 4;
}

void SortRange(double* x, double* z, int first, int last, int depthLeft) {
    while (first < last) {
        if (depthLeft-- <= 0) {
            HeapSortPairs(x, z, first, last);
            return;
        }
        int leftLast = 0, rightFirst = 0;
        PartitionPairs(x, z, first, last, leftLast, rightFirst);
        // Recurse into the smaller side and loop on the larger: the stack stays O(log n).
        if (leftLast - first < last - rightFirst) {
            SortRange(x, z, first, leftLast, depthLeft);
            first = rightFirst;
        } else {
            SortRange(x, z, rightFirst, last, depthLeft);
            last = leftLast;
        }
    }
}

bool IsAscending(const double* x, int count) {
    for (int i = 1; i < count; ++i)
        if (x[i] < x[i - 1]) return false;
    return true;
}

bool IsStrictlyAscending(const double* x, int count) {
    for (int i = 1; i < count; ++i)
        if (!(x[i] > x[i - 1])) return false;
    return true;
}

// Moves every point by the radius along the normal of its chord; chords use the positions
// before any correction, kept in scalars so that nothing is allocated.
void CompensateTip(double* x, double* z, int count, double radius) {
    const int n = count - 1;
    double prevX = x[0], prevZ = z[0];
    for (int i = 0; i <= n; ++i) {
        const double ox = x[i], oz = z[i];
        double dx = 0.0, dz = 0.0;
        if (i == 0) {
            dx = x[1] - ox;
            dz = z[1] - oz;
        } else if (i == n) {
            dx = ox - prevX;
            dz = oz - prevZ;
        } else {
            dx = x[i + 1] - prevX;
            dz = z[i + 1] - prevZ;
        }
        const double theta = std::atan2(dz, dx);
        x[i] = ox + radius * std::cos(theta - std::numbers::pi / 2.0);
        z[i] = oz + radius * std::sin(theta - std::numbers::pi / 2.0);
        prevX = ox;
        prevZ = oz;
    }
}

} // namespace

void SwapDoublePair(double* x, double* z, int i, int j) {
    std::swap(x[i], x[j]);
    std::swap(z[i], z[j]);
}

void PartitionPairs(double* x, double* z, int first, int last, int& leftLast, int& rightFirst) {
    const double pivot = x[first + (last - first) / 2];
    int i = first, j = last;
    while (i <= j) {
        // The bounds only matter for values without an order (NaN); they keep the scan inside.
        while (i < last && x[i] < pivot) ++i;
        while (j > first && x[j] > pivot) --j;
        if (i <= j) {
            SwapDoublePair(x, z, i, j);
            ++i;
            --j;
        }
    }
    leftLast = j;
    rightFirst = i;
}

void QuickSortPairs(double* x, double* z, int first, int last) {
    if (!x || !z || first < 0 || last <= first) return;
    SortRange(x, z, first, last, DepthBudget(last - first + 1));
}

bool FindNearestIndex(const double* a, int count, double value, int& index) {
    index = 0;
    if (!a || count < 1) return false;
    if (value <= a[0]) return true;
    if (value >= a[count - 1]) {
        index = count - 1;
        return true;
    }
    int lo = 0, hi = count - 1;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (a[mid] <= value) lo = mid;
        else hi = mid;
    }
    if (a[lo] == value) index = lo;
    else if (a[hi] == value) index = hi;
    else index = (value - a[lo] <= a[hi] - value) ? lo : hi;
    return true;
}

namespace {

// The fractional index from the nearest index k of value.
double FractionFromNearest(const double* a, int count, double value, int k) {
    if (a[k] == value) return k;
    int u = 0;
    if (k == 0) u = 1;
    else if (k == count - 1) u = count - 1;
    else u = value > a[k] ? k + 1 : k;
    double r = u + (value - a[u]) / (a[u] - a[u - 1]);
    if (std::isnan(r)) return 0.0;
    if (r > count - 1) r = count - 1;
    if (r < 0.0) r = 0.0;
    return r;
}

} // namespace

double FractionalIndexOf(const double* a, int count, double value) {
    if (!a || count <= 1) return 0.0;
    int k = 0;
    FindNearestIndex(a, count, value, k);
    return FractionFromNearest(a, count, value, k);
}

double FractionalIndexFrom(const double* a, int count, double value, int& cursor) {
    if (!a || count <= 1) return 0.0;
    if (value <= a[0] || value >= a[count - 1] || cursor < 0 || cursor >= count - 1 || !(a[cursor] <= value))
        return FractionalIndexOf(a, count, value);
    // Bisection ends at the one index lo with a[lo] <= value < a[lo + 1] (the array rises, and
    // value lies inside it); walking forward from the last one finds the same.
    int lo = cursor;
    while (a[lo + 1] <= value) ++lo;
    cursor = lo;
    const int k = (a[lo] == value || value - a[lo] <= a[lo + 1] - value) ? lo : lo + 1;
    return FractionFromNearest(a, count, value, k);
}

double InterpolateAtIndex(const double* v, int n, double t) {
    if (!v || n < 1) return 0.0;
    if (n == 1) return v[0];
    const int b = RoundHalfAway(t);
    if (b <= 0) return t > 0.0 ? v[0] + t * (v[1] - v[0]) : v[0];
    if (b > n - 2) return v[n - 1];
    if (b == n - 2) return v[n - 1] + (v[n - 1] - v[n - 2]) * (t - (n - 1));
    const double u = t - b;
    const double p0 = v[b - 1], p1 = v[b], p2 = v[b + 1], p3 = v[b + 2];
    return p1 + u * ((p2 - p0) / 2.0 +
                     u * (p0 - 2.5 * p1 + 2.0 * p2 - 0.5 * p3 + u * 0.5 * (3.0 * (p1 - p2) + p3 - p0)));
}

int ResampleEquallySpaced(double* x, double* z, double* out, int count, int capacity, double& spacing,
                          double tipRadius) {
    spacing = 0.0;
    if (!x || !z || !out || count < 2 || count > capacity) return 0;
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(x[i]) || !std::isfinite(z[i])) return 0;
    const int n = count - 1;
    // The sort leaves strictly rising x as they are (each partition keeps its middle element in
    // place and swaps nothing else), so such points, the usual case, skip it. Equal x may be
    // exchanged by the sort, so they go through it.
    if (!IsStrictlyAscending(x, count)) QuickSortPairs(x, z, 0, n);
    if (tipRadius > 0.0 && count > 2 && std::isfinite(tipRadius)) {
        CompensateTip(x, z, count, tipRadius);
        // Where the trace bends more sharply than the tip, corrected points loop back in x;
        // bisection needs them in order again.
        if (!IsAscending(x, count)) QuickSortPairs(x, z, 0, n);
    }
    const double step = (x[n] - x[0]) / n;
    if (!(step > 0.0) || !std::isfinite(step)) return 0;
    spacing = step;
    const double x0 = x[0];
    for (int i = 0; i <= n; ++i) x[i] -= x0;
    out[0] = z[0];
    out[n] = z[n];
    int cursor = 0;
    for (int i = 1; i < n; ++i)
        out[i] = InterpolateAtIndex(z, count, FractionalIndexFrom(x, count, i * spacing, cursor));
    for (int j = 0; j <= n; ++j) x[j] = j * spacing;
    return count;
}

} // namespace rg
