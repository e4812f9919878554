/*
 * Builds a descending sorted copy of a profile's heights and the evenly stepped material-ratio
 * axis that goes with it. All three CopySortedDescending overloads reject empty or non-finite
 * input before sorting. The vector overload resizes out and then delegates to the pointer
 * overload.
 */
#include "analysis/params/SortedHeights.h"

#include "analysis/numeric/AsideFailure.h"

#include <cmath>
#include <new>

namespace rg {

namespace {

bool AllFinite(const double* z, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(z[i])) return false;
    return true;
}

} // namespace

// The sort reads the heights where they lie: its first pass is the copy.
bool CopySortedDescending(const double* z, int n, double* out, LargeArray<std::uint64_t>* scratch) {
    // Returning here, before the sort, leaves out unwritten.
    if (n < 1 || !AllFinite(z, n)) return false;
    try {
        LargeArray<std::uint64_t> local;
        // Without a caller's scratch, a local array serves this call only.
        SortDescendingInto(z, out, n, scratch ? *scratch : local);
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        return false;
    }
    return true;
}

bool CopySortedDescending(const double* z, int n, double* out, void* scratch) {
    if (n < 1 || scratch == nullptr || !AllFinite(z, n)) return false;
    SortDescendingInto(z, out, n, scratch);
    return true;
}

bool CopySortedDescending(const double* z, int n, std::vector<double>& out, LargeArray<std::uint64_t>* scratch) {
    if (n < 1) return false;
    try {
        out.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        return false;
    }
    return CopySortedDescending(z, n, out.data(), scratch);
}

void FillMaterialRatioAxis(int n, double* ratios) {
    if (n < 1) return;
    const double step = 100.0 / n;
    ratios[0] = 0.0;
    // For example, n = 4 gives 0, 25, 50, 75: the axis stops one step short of 100.
    for (int i = 1; i < n; ++i) ratios[i] = ratios[i - 1] + step;
}

} // namespace rg
