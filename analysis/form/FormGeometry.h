#pragma once
#include "analysis/form/CircleFit.h"
#include "analysis/numeric/ArrayHelpers.h"
#include "analysis/numeric/LinearSolve.h"
// Least-squares lines and circles and the small geometry the form functions share. Lengths in one
// unit (µm in the form functions, mm in the asphere fits).
namespace rg {

// Subtracts the mean in place; false when n ≤ 0.
bool SubtractMean(double* values, int n);

// The height of the circle at x nearer to zRef. False when |x − cx| > r (the point lies beyond the
// circle): out x = cx, out z = cz then.
bool ArcHeightAt(double x, double zRef, double radius, double centreX, double centreZ, double& outX, double& outZ);

// Foot of the perpendicular from (x, z) on the line z = slope·x + intercept.
void FootOfPerpendicular(double x, double z, double& outX, double& outZ, double slope, double intercept);

} // namespace rg
