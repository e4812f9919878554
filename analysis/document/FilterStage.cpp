// The profile filters of the pipeline: the short-wave spline filter and the mean-line filter by
// FilterType, each a call into the numeric kernels.
#include "analysis/document/PipelineStages.h"
#include "analysis/numeric/AsideFailure.h"

#include "analysis/kernels/GaussianFilter.h"
#include "analysis/kernels/RobustFilter.h"
#include "analysis/kernels/SplineFilter.h"

#include <new>

namespace rg::pipeline {

bool ApplyLsSplineFilter(const double* input, double* output, double spacingUM, int count, double cutoffMM,
                         double tension, int& first, int& last, int& validCount, KernelWorkspace* workspace) {
    // The outputs are zeroed first, so every false return leaves an empty valid range, including
    // null buffers or no points.
    first = last = validCount = 0;
    if (input == nullptr || output == nullptr || count < 1) return false;
    try {
        return SolveSplineFilter(input, output, spacingUM, count, cutoffMM, first, last, validCount, tension,
                                 nullptr, workspace);
    } catch (const std::bad_alloc&) {
        // A failed allocation is noted and returned as an ordinary failure rather than leaving the
        // call as an exception.
        NoteShortOfMemory();
        // Short of memory: the pipeline takes the unfiltered profile, as for any failed filter.
        first = last = validCount = 0;
        return false;
    }
}

bool ApplyMeanLineFilter(Host& host, int filterType, double splineTension, const double* input, double* output,
                         double spacingUM, int count, double cutoffMM, int& first, int& last, int& validCount,
                         KernelWorkspace* workspace) {
    first = last = validCount = 0;
    if (input == nullptr || output == nullptr || count < 1) return false;
    bool done = false;
    try {
        // FilterType picks the kernel: 0 the transform Gaussian, 1 the spline, 2 valley
        // suppression, 3 the robust spline. Only the robust spline is given the host.
        switch (filterType) {
        case 0:
            done = GaussianFilterFFT(input, output, spacingUM, count, cutoffMM, first, last, validCount, workspace);
            break;
        case 1:
            done = SolveSplineFilter(input, output, spacingUM, count, cutoffMM, first, last, validCount,
                                     splineTension, nullptr, workspace);
            break;
        case 2:
            done = ValleySuppressedFilter(input, output, spacingUM, count, cutoffMM, first, last, validCount,
                                          workspace);
            break;
        case 3:
            done = RobustSplineFilter(input, output, spacingUM, count, cutoffMM, first, last, validCount,
                                      splineTension, &host, workspace);
            break;
        default:
            done = false;  // no filter of that type: the pipeline uses the primary as waviness
            break;
        }
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        done = false;
    }
    // A kernel can return false after writing its range, so the range is cleared again on every
    // failure, whether returned or from an allocation.
    if (!done) first = last = validCount = 0;
    return done;
}

bool ApplyValleySuppression(const double* input, double* output, double spacingUM, int count, double cutoffMM,
                            int meanLineFirst, int meanLineCount, int& first, int& last, int& validCount,
                            KernelWorkspace* workspace) {
    // The range is reset before the null and empty checks, so those returns also leave it at zero.
    first = last = validCount = 0;
    if (input == nullptr || output == nullptr || count < 1) return false;
    // This works from the first index and count of a mean line passed in, instead of running a
    // mean-line filter of its own.
    const bool done = ValleySuppressedFromMeanLine(input, output, spacingUM, count, cutoffMM, meanLineFirst,
                                                   meanLineCount, first, last, validCount, workspace);
    // A failed call leaves no range, like the other two filters.
    if (!done) first = last = validCount = 0;
    return done;
}

} // namespace rg::pipeline
