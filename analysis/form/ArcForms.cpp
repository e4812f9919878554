/*
 * Removes a circular form from a profile in one of two ways: by fitting the least-squares circle
 * to the fit set, or by placing a circle of given radius with the asphere offset fit and then
 * refining its centre. Both public functions collect the fit set from raw heights at i·spacing and
 * fit a circle. They then pass the circle, in µm, to one of two shared residual helpers. The
 * vertical helper measures residuals at the measured x positions. The normal helper measures them
 * from the circle and resamples them along it through the workspace path slots, which replaces the
 * working spacing. An out-of-memory throw is reported and turned into false.
 */
#include "analysis/form/ArcForms.h"

#include "analysis/form/AsphereFit.h"
#include "analysis/form/FormGeometry.h"
#include "analysis/numeric/AsideFailure.h"
#include "analysis/numeric/Resample.h"
#include "platform/core/Host.h"

#include <cmath>
#include <new>

namespace rg {

namespace {

// Form is the circle's height above each measured x, and residual is the raw height less that
// height. The first point where ArcHeightAt fails ends the loop with false, and the entries before
// it stay written.
bool VerticalCircleResiduals(const double* raw, double* form, double* residual, int count, double spacingUM,
                             double r, double cx, double cz) {
    for (int i = 0; i < count; ++i) {
        double fx = 0.0, fz = 0.0;
        if (!ArcHeightAt(i * spacingUM, raw[i], r, cx, cz, fx, fz)) return false;
        form[i] = fz;
        residual[i] = raw[i] - fz;
    }
    return true;
}

// Normal residuals d − r above the centre, r − d below it, placed at their feet on the circle and
// resampled to equal steps along it. The path runs along the circle, not along the measured
// points, so roughness does not stretch the working spacing.
bool NormalCircleResiduals(const double* raw, double* form, double* residual, int count, double spacingUM, double r,
                           double cx, double cz, double& workingSpacingUM, FormWorkspace& ws) {
    double* position = ws.Doubles(FormSlot::PathPosition, count);
    double* normal = ws.Doubles(FormSlot::PathResidual, count);
    double previousX = 0.0, previousZ = 0.0, path = 0.0;
    for (int i = 0; i < count; ++i) {
        const double dx = i * spacingUM - cx, dz = raw[i] - cz;
        const double d = std::hypot(dx, dz);
        // A point counts as above the centre when atan2 > 0, that is when dz > 0, or when dz = 0
        // and the point lies left of the centre. Example with r = 1000: a point 1010 straight
        // above the centre gives +10, and a point 990 straight below gives 1000 − 990 = +10.
        normal[i] = std::atan2(dz, dx) > 0.0 ? d - r : r - d;
        // A point at the centre itself (d = 0) has no direction. Its foot is taken as the top of
        // the circle, which avoids dividing by zero.
        const double footX = d > 0.0 ? cx + r * dx / d : cx;
        const double footZ = d > 0.0 ? cz + r * dz / d : cz + r;
        // position holds the cumulative chord length between successive feet, so it starts at 0
        // and never decreases.
        if (i > 0) path += std::hypot(footX - previousX, footZ - previousZ);
        position[i] = path;
        previousX = footX;
        previousZ = footZ;
    }
    double spacing = 0.0;
    // The normals are resampled to count equal steps over the path length into residual. The new
    // step comes back in spacing, must be positive and finite, and becomes the working spacing.
    if (ResampleEquallySpaced(position, normal, residual, count, count, spacing, 0.0) != count) return false;
    if (!(spacing > 0.0) || !std::isfinite(spacing)) return false;
    workingSpacingUM = spacing;
    // Form stays at the original x positions, one entry per raw point, while residual now follows
    // the resampled path.
    for (int i = 0; i < count; ++i) {
        double fx = 0.0, fz = 0.0;
        ArcHeightAt(i * spacingUM, raw[i], r, cx, cz, fx, fz);  // beyond the circle: its centre height
        form[i] = fz;
    }
    return true;
}

} // namespace

bool RemoveArcForm(const double* raw, double* form, double* residual, int count, int step, double spacingUM,
                   double& workingSpacingUM, double& radiusUM, double& centreXUM, double& centreZUM,
                   bool verticalResidual, const FormExclusion& exclusion, FormWorkspace* ws) {
    // These are zeroed first so that every failure return leaves radius and centre at 0, except in
    // the straight-line case below.
    radiusUM = centreXUM = centreZUM = 0.0;
    try {
        FormWorkspaceRef work(ws);
        if (count < 3) return false;
        double* x = work->Doubles(FormSlot::FitX, count);
        double* z = work->Doubles(FormSlot::FitZ, count);
        // The fit set is in µm: x is the index times spacing, and z is the raw height unscaled.
        const int m = CollectFitSet(raw, count, step, exclusion, spacingUM, 0.0, 1.0, x, z);
        double cx = 0.0, cz = 0.0, r = 0.0;
        // The negated test also rejects a NaN radius.
        if (!FitCircle(x, z, m, cx, cz, r) || !(r > 0.0)) return false;
        // In this case only the radius is set, to +∞. The centre stays 0, and form and residual
        // are untouched.
        if (!(r < kStraightArcRadiusUM)) {
            radiusUM = HUGE_VAL;
            return false;
        }
        if (verticalResidual) {
            if (!VerticalCircleResiduals(raw, form, residual, count, spacingUM, r, cx, cz)) return false;
            workingSpacingUM = spacingUM;
        } else {
            if (!NormalCircleResiduals(raw, form, residual, count, spacingUM, r, cx, cz, workingSpacingUM, *work))
                return false;
            // With an exclusion active, the residual mean is kept as it comes from the resampling.
            if (!exclusion.active) SubtractMean(residual, count);
        }
        // Outputs are written only after the residuals succeed. A failed residual step can leave
        // form and residual partly written, but radius and centre stay at 0.
        radiusUM = r;
        centreXUM = cx;
        centreZUM = cz;
        return true;
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        return false;
    }
}

bool RemoveFixedRadiusForm(const double* raw, double* form, double* residual, int count, int step, double spacingUM,
                           double& workingSpacingUM, double radiusMM, double& centreXMM, double& centreZMM,
                           bool verticalResidual, const FormExclusion& exclusion, Host* host, FormWorkspace* ws) {
    // The negated comparison also rejects a NaN radius. No failure here or below writes the centre
    // outputs, so they keep their prior values.
    if (!(std::fabs(radiusMM) >= 1e-100) || count < 3) return false;
    try {
        FormWorkspaceRef work(ws);
        double R = radiusMM;
        // True when the mean of the two end heights is at least the middle height, a sag that
        // matches a concave (positive) radius. Example: with ends 5 and 5 and middle 2, 5 ≥ 2
        // holds, so a negative radius prompts the switch to concave.
        const bool middleAtOrBelowChord = (raw[count - 1] + raw[0]) / 2.0 >= raw[count / 2];
        if (host) {
            if (middleAtOrBelowChord && R < 0.0) {
                if (host->AskYesNo("Convex geometry selected.  Switch to concave?", false)) R = -R;
            } else if (!middleAtOrBelowChord && R > 0.0) {
                if (host->AskYesNo("Concave geometry selected.  Switch to convex?", false)) R = -R;
            }
        }
        double* x = work->Doubles(FormSlot::FitX, count);
        double* z = work->Doubles(FormSlot::FitZ, count);
        // Scaled by 1/1000, the fit set is in mm, matching radiusMM and the asphere fit.
        const int m = CollectFitSet(raw, count, step, exclusion, spacingUM / 1000.0, 0.0, 1.0 / 1000.0, x, z);
        if (m < 2) return false;
        AsphereDesign sphere;
        // The circle is posed as an asphere with curvature 1/R, conic factor 1 and no
        // coefficients, so FitAsphereOffset only moves the vertex.
        sphere.CurvatureMM = 1.0 / R;
        sphere.ConicFactor = 1.0;
        sphere.NumCoefficients = 0;
        double x0 = 0.0, z0 = 0.0;
        if (!FitAsphereOffset(x, z, m, x0, z0, sphere, host)) return false;
        // The vertex lies on the circle, so the centre lies a distance R from it: above for
        // concave (R > 0) and below for convex.
        double centreX = x0, centreZ = z0 + R;
        FitCircleCentre(x, z, m, std::fabs(R), centreX, centreZ);  // unchanged where it cannot refine
        // Values go back to µm for the residual helpers. The radius passed on is |R|, since the
        // sign only served to place the centre.
        const double r = std::fabs(R) * 1000.0, cx = 1000.0 * centreX, cz = 1000.0 * centreZ;
        if (verticalResidual) {
            if (!VerticalCircleResiduals(raw, form, residual, count, spacingUM, r, cx, cz)) return false;
            workingSpacingUM = spacingUM;
        } else {
            if (!NormalCircleResiduals(raw, form, residual, count, spacingUM, r, cx, cz, workingSpacingUM, *work))
                return false;
            // Unlike RemoveArcForm, this removes the mean from normal residuals whether or not an
            // exclusion is active.
            SubtractMean(residual, count);
        }
        centreXMM = centreX;
        centreZMM = centreZ;
        return true;
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        return false;
    }
}

} // namespace rg
