#pragma once
// What every form function shares: the exclusion stretch and the fit set it leaves.
namespace rg {

// Indices first … last (inclusive, relative to the evaluation range) stay out of the fit, not out
// of the residual. The indices are only compared, never used as offsets, so any values are safe.
struct FormExclusion {
    bool active = false;
    int first = 0;
    int last = -1;
    bool Excludes(int i) const { return active && i >= first && i <= last; }
};

// The data-reduction step as the fits use it: values below 1 mean every point.
inline int EffectiveStep(int step) { return step < 1 ? 1 : step; }

// Collects the fit set: indices 0, step, 2·step, … below count, skipping the exclusion and, when
// skipFirst ≤ skipLast, the indices skipFirst … skipLast too; x = index × xScale + xOffset,
// z = heights[index] × zScale. x and z must hold count values. Returns the number collected.
int CollectFitSet(const double* heights, int count, int step, const FormExclusion& exclusion, double xScale,
                  double xOffset, double zScale, double* x, double* z, int skipFirst = 0, int skipLast = -1);

} // namespace rg
