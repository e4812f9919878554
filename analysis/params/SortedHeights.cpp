#include "analysis/params/SortedHeights.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>

namespace rg {

bool CopySortedDescending(const double* z, int n, double* out) {
    if (n < 1) return false;
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(z[i])) return false;
        out[i] = z[i];
    }
    std::sort(out, out + n, std::greater<double>());
    return true;
}

bool CopySortedDescending(const double* z, int n, std::vector<double>& out) {
    if (n < 1) return false;
    try {
        out.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return CopySortedDescending(z, n, out.data());
}

void FillMaterialRatioAxis(int n, double* ratios) {
    if (n < 1) return;
    const double step = 100.0 / n;
    ratios[0] = 0.0;
    for (int i = 1; i < n; ++i) ratios[i] = ratios[i - 1] + step;
}

} // namespace rg
