/*
 * Calls the mean-line filter chosen by type with the shared workspace, then checks that the valid
 * stretch the filter reports lies inside the profile and matches its count.
 */
#include "analysis/form/MeanLineSmoothing.h"

#include "analysis/kernels/GaussianFilter.h"
#include "analysis/kernels/RobustFilter.h"
#include "analysis/kernels/SplineFilter.h"

namespace rg {

bool FilterByType(int filterType, const double* input, double* output, double spacingUM, int count, double cutoffMM,
                  double tension, int& first, int& last, int& validCount, Host* host, KernelWorkspace* workspace) {
    // The outputs are zeroed first, so an unknown type returns first, last and validCount at 0.
    first = last = validCount = 0;
    bool done = false;
    switch (filterType) {
    case 0:
        done = GaussianFilterFFT(input, output, spacingUM, count, cutoffMM, first, last, validCount, workspace);
        break;
    case 1:
        done = SolveSplineFilter(input, output, spacingUM, count, cutoffMM, first, last, validCount, tension, nullptr,
                                 workspace);
        break;
    case 2:
        done = ValleySuppressedFilter(input, output, spacingUM, count, cutoffMM, first, last, validCount, workspace);
        break;
    case 3:
        done = RobustSplineFilter(input, output, spacingUM, count, cutoffMM, first, last, validCount, tension, host,
                                  workspace);
        break;
    // Any other type, such as the free-form default 99, returns false before any filter runs.
    default:
        return false;
    }
    if (!done) return false;
    // The valid stretch must lie inside the profile before anyone indexes with it.
    if (first < 0 || last >= count || last < first || validCount != last - first + 1) return false;
    return true;
}

} // namespace rg
