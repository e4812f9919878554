#include "analysis/spatial/LocalPeaks.h"

#include <algorithm>
#include <cstddef>

namespace rg::spatial_detail {

std::vector<char> FindLocalPeaks(const double* z, int n, double sign) {
    std::vector<char> marks(static_cast<std::size_t>(std::max(n, 0)), 0);
    if (n < 3) return marks;
    int first = -1, last = -1;
    for (int i = 1; i < n; ++i)
        if (z[i] != z[0]) { first = i; break; }
    for (int i = n - 2; i >= 0; --i)
        if (z[i] != z[n - 1]) { last = i; break; }
    if (first < 0 || last < 0 || first > last) return marks;
    auto y = [&](int i) { return sign * z[i]; };
    // Run by run of equal neighbours: every point of a run has the same nearest different
    // height on each side, the points just before and after the run (none at the profile's ends).
    for (int a = 0; a <= last;) {
        int b = a;
        while (b + 1 < n && z[b + 1] == z[b]) ++b;
        const int left = a - 1;
        const int right = b + 1 < n ? b + 1 : -1;
        for (int i = std::max(a, first); i <= std::min(b, last); ++i) {
            if (i > 0 && i < n - 1) {
                if (y(i - 1) < y(i) && y(i) < y(i + 1)) continue;
                if (y(i - 1) > y(i) && y(i) > y(i + 1)) continue;
            }
            if (left < 0 || right < 0) continue;
            if (y(left) < y(i) && y(right) < y(i)) marks[i] = 1;
        }
        a = b + 1;
    }
    for (int i = 0; i < n;) {
        if (!marks[i]) { ++i; continue; }
        int j = i;
        while (j + 1 < n && marks[j + 1]) ++j;
        const int keep = (i + j) / 2;
        for (int k = i; k <= j; ++k) marks[k] = k == keep;
        i = j + 1;
    }
    return marks;
}

} // namespace rg::spatial_detail
