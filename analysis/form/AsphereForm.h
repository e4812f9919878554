#pragma once
// Asphere form removal and the clear-aperture window around the asphere's vertex.
#include "analysis/form/AsphereSag.h"
#include "analysis/form/FormTypes.h"
#include "analysis/form/FormWorkspace.h"

namespace rg {

class Host;

// The fitting choices of the document's asphere record.
struct AsphereFitSettings {
    int RadiusMethod = 1;              // 2: the radius is fitted too
    bool AsphereXFixed = false;        // the vertex position is given, not fitted
    int AsphereXPositionMethod = 0;    // 0 first point, 1 last point, 2 highest peak, other: deepest valley
    double AsphereXStartMM = 0.0;      // that reference point in vertex coordinates
};

// Fits the design to the raw heights (µm) and removes it. Common arguments as in LineForms.h.
// filterType/lambdaCMM/tension: the mean-line filter for the peak or valley vertex reference.
// centralDiscardFirst/Last (relative to the range) leave points out of the fit when
// 0 < first < last < count − 1. On success position (and, with RadiusMethod 2, the design's
// curvature) hold the fitted values; on failure or Cancel neither is touched. The residual has its
// mean taken out. False when fewer than 3 points enter the fit, the fit fails or is cancelled, or
// the residuals are not finite.
bool RemoveAsphereForm(const double* raw, double* form, double* residual, int count, int step, double spacingUM,
                       double& workingSpacingUM, AsphereDesign& design, const AsphereFitSettings& settings,
                       AspherePosition& position, bool verticalResidual, int filterType, double lambdaCMM,
                       double tension, int centralDiscardFirst, int centralDiscardLast, const FormExclusion& exclusion,
                       Host* host = nullptr, FormWorkspace* ws = nullptr);

// The vertex x (mm, from the first point of the range) that a given vertex position puts there.
// False only when the peak/valley search was asked for and the filter failed (the caller then has
// the middle of the profile and shows "Could not filter to find asphere peak/valley.").
bool AsphereVertexFromReference(const double* raw, int count, double spacingUM, const AsphereFitSettings& settings,
                                int filterType, double lambdaCMM, double tension, double& x0MM, Host* host,
                                FormWorkspace& ws);

// The evaluation window of the clear aperture (absolute indices).
struct ClearApertureWindow {
    int First = 0;
    int Last = -1;
    int Count = 0;
    int CentralDiscardFirst = -1;
    int CentralDiscardLast = -1;
};

// The window of diameter D (mm) about the centre c (µm from the first point of the profile), the
// one rule of the clear-aperture evaluation: first/last = (c ∓ 500·D) / spacing, rounded halves
// away from zero and clamped into the profile; the central discard likewise with its own
// diameter. False ("Insufficient data for calculation.") when last < first + 50, or the spacing is
// not positive.
bool ClearApertureRange(double centreUM, double workingSpacingUM, double diameterMM, double centralDiscardMM,
                        int pointCount, ClearApertureWindow& window);

// The vertex position in µm from the first point of the profile, for a vertex x0 (mm) fitted on a
// range that starts at evalFirst: (x0 / (spacing/1000) + evalFirst) × working spacing.
double AsphereVertexPositionUM(double x0MM, double fileSpacingUM, int evalFirst, double workingSpacingUM);

} // namespace rg
