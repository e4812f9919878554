/*
 * Builds the scaled fit set from a profile, thinned by the step and cut by the exclusion and skip
 * stretches.
 */
#include "analysis/form/FormTypes.h"

namespace rg {

int CollectFitSet(const double* heights, int count, int step, const FormExclusion& exclusion, double xScale,
                  double xOffset, double zScale, double* x, double* z, int skipFirst, int skipLast) {
    const int s = EffectiveStep(step);
    int m = 0;
    for (int i = 0; i < count; i += s) {
        if (exclusion.Excludes(i)) continue;
        // The default skip stretch (0, −1) is empty and skips nothing.
        if (skipFirst <= skipLast && i >= skipFirst && i <= skipLast) continue;
        x[m] = i * xScale + xOffset;
        z[m] = heights[i] * zScale;
        ++m;
    }
    return m;
}

} // namespace rg
