#pragma once
// Bearing (material-ratio) curves, their amplitude density, the normal quantiles of the
// probability plot and the two table computations read from the curves. The curve buffers belong
// to the document; these routines fill and read them.
#include "analysis/numeric/LargeArray.h"

#include <vector>

namespace rg {

// One bearing curve: n heights of the evaluated range sorted descending (um), the material-ratio
// axis (0, 100/n, ... by adding), the amplitude density (one value per point, never above 40)
// and, when normalQuantiles is not null, x[j] = InverseNormalCdf((j+1)/(n+1)). Every output
// array holds n doubles. `work` (n doubles, kept by the caller) serves the amplitude density.
// False, with nothing valid, for n < 1 or heights that are not finite.
bool BuildBearingCurve(const double* heights, int n, double* sortedHeights, double* ratios,
                       double* amplitudeDensity, double* normalQuantiles, LargeArray<double>* work = nullptr);
bool BuildBearingCurve(const double* heights, int n, double* sortedHeights, double* ratios,
                       double* amplitudeDensity, double* normalQuantiles, std::vector<double>* work);

// x[j] = InverseNormalCdf(p) with p = 1/(n+1), 2/(n+1), ... accumulated by adding 1/(n+1).
void FillNormalQuantiles(int n, double* quantiles);

// The derivative of the bearing curve, inverted and scaled for display (ratio axis, descending
// heights, n, output of n values). `work` holds the spread copy of the heights.
void ComputeAmplitudeDensity(const double* ratios, const double* heights, int n, double* output,
                             LargeArray<double>* work = nullptr);
void ComputeAmplitudeDensity(const double* ratios, const double* heights, int n, double* output,
                             std::vector<double>* work);
// The same with the caller's scratch memory of at least n doubles.
void ComputeAmplitudeDensity(const double* ratios, const double* heights, int n, double* output, double* scratch);

// The ratio step of a bearing curve of n points (100 / n), the value of its ratios[1].
double BearingRatioStep(int n);

// Material ratio (%) at a cut depth (um) below the height at the reference percent, or, when
// mean-referenced, above the height nearest to the mean line.
double MaterialRatioAtDepth(const double* heights, int n, double ratioStep, double referencePercent,
                            double depthUm, bool meanReferenced);

// Height difference (um) between two material ratios (%).
double HeightBetweenMaterialRatios(const double* heights, int n, double ratioStep, double firstPercent,
                                   double secondPercent);

// Nearest element of a descending array, the higher index when both neighbours are equally close.
// out 0 and false when n < 1; otherwise true.
bool FindNearestIndexDescendingClamped(const double* descending, int n, double x, int& index);

} // namespace rg
