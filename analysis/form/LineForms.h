#pragma once
// Form removal by the mean, a least-squares line, a polynomial, and a line plus spline filter.
// Common arguments: raw heights (µm) of the evaluation range, the fitted form and the residual
// (out, count values each), count, the data-reduction step (values below 1 mean 1), the file
// spacing (µm) and the working spacing of the residual (out, µm). verticalResidual is the
// document's ResidualType != 0: true measures residuals vertically, false normal to the form.
#include "analysis/form/FormTypes.h"
#include "analysis/form/FormWorkspace.h"

namespace rg {

// form = mean of all raw values, residual = raw − mean, working spacing = spacing. False (mean 0,
// nothing written) when count ≤ 0.
bool RemoveMeanForm(const double* raw, double* form, double* residual, int count, int step, double spacingUM,
                    double& workingSpacingUM, double& meanUM);

// Normal residuals keep their indices, at working spacing spacing / cos(atan(slope)); their mean
// is taken out only when step > 1. False when fewer than 2 points enter the fit.
bool RemoveLineForm(const double* raw, double* form, double* residual, int count, int step, double spacingUM,
                    double& workingSpacingUM, double& slope, double& interceptUM, bool verticalResidual,
                    const FormExclusion& exclusion, FormWorkspace* ws = nullptr);

// Residuals are always vertical. coefficients (capacity values, at least order + 1) receive the
// polynomial in powers of x (µm); orders above 99 count as 99, negative orders as 0. False when
// the order is not below the number of fitted points, the capacity is short or the fit fails.
bool RemovePolynomialForm(const double* raw, double* form, double* residual, int count, int step,
                          double spacingUM, double& workingSpacingUM, int order, double* coefficients,
                          int coefficientCapacity, const FormExclusion& exclusion, FormWorkspace* ws = nullptr);

// A vertical line over every point, then the spline filter (tension 0) of its residual with the
// cutoff (mm); form = line + spline, residual = raw − form with its mean taken out. The step is
// not used (every point enters). splineRangeUM = max − min of the spline. False when the line fit
// or the filter fails.
bool RemoveLineSplineForm(const double* raw, double* form, double* residual, int count, int step,
                          double spacingUM, double& workingSpacingUM, double cutoffMM, double& slope,
                          double& interceptUM, double& splineRangeUM, FormWorkspace* ws = nullptr);

} // namespace rg
