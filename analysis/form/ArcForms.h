#pragma once
// Form removal by a least-squares arc and by a circle of given radius. Common arguments as in
// LineForms.h. Normal residuals are measured from the circle (positive for peaks on concave and
// convex arcs alike) and resampled to equal steps along the circle, which sets the working spacing.
#include "analysis/form/FormTypes.h"
#include "analysis/form/FormWorkspace.h"

namespace rg {

class Host;

// A best circle of this radius (µm) or more is a straight line to the arc form.
inline constexpr double kStraightArcRadiusUM = 1e9;

// The least-squares circle (FitCircle) of the fit set. Outputs in µm. Vertical residuals fail when
// a point lies beyond the circle's width (no height of the circle there). On failure radius and
// centre are 0 and the result false, except when the best circle is a straight line (radius
// kStraightArcRadiusUM or more): then the radius is +∞ (centre 0) and nothing is written, so that
// the caller can remove the least-squares line instead.
bool RemoveArcForm(const double* raw, double* form, double* residual, int count, int step, double spacingUM,
                   double& workingSpacingUM, double& radiusUM, double& centreXUM, double& centreZUM,
                   bool verticalResidual, const FormExclusion& exclusion, FormWorkspace* ws = nullptr);

// radiusMM: positive concave, negative convex. When the shape of the trace (its middle against the
// chord of its ends) disagrees with the sign, host asks "Convex geometry selected.  Switch to
// concave?" or "Concave geometry selected.  Switch to convex?"; Yes flips the radius for this call
// only (unattended the answer is No). The circle's position comes from FitAsphereOffset; the centre
// (mm) is written only on success. That fit measures heights, not distances from the circle, so
// the centre is then moved to the least-squares one of that radius (FitCircleCentre). False when
// |R| < 1e−100, fewer than 3 points, the fit fails or is cancelled, or (vertical residuals) a point
// lies beyond the circle's width.
bool RemoveFixedRadiusForm(const double* raw, double* form, double* residual, int count, int step, double spacingUM,
                           double& workingSpacingUM, double radiusMM, double& centreXMM, double& centreZMM,
                           bool verticalResidual, const FormExclusion& exclusion, Host* host = nullptr,
                           FormWorkspace* ws = nullptr);

} // namespace rg
