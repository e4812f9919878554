/*
 * Removes an asphere form from a profile and supplies the index and position arithmetic around it.
 * RemoveAsphereForm can fix the vertex x from a reference: an end of the trace, or the extreme of
 * a filtered copy. It then collects the fit set in mm and fits tilt, or tilt and radius, on copies
 * of the position and design. Next it computes vertical or normal residuals in µm in the fitted
 * frame, writing outputs only after every step succeeds and every residual is finite.
 * ClearApertureRange turns a centre and diameters into clamped index windows, and
 * AsphereVertexPositionUM maps a vertex in mm to a position on the working grid.
 */
#include "analysis/form/AsphereForm.h"

#include "analysis/form/AsphereFit.h"
#include "analysis/form/FormGeometry.h"
#include "analysis/form/MeanLineSmoothing.h"
#include "analysis/numeric/AsideFailure.h"
#include "analysis/numeric/Resample.h"
#include "analysis/numeric/Rounding.h"
#include "platform/core/Host.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace rg {

bool AsphereVertexFromReference(const double* raw, int count, double spacingUM, const AsphereFitSettings& settings,
                                int filterType, double lambdaCMM, double tension, double& x0MM, Host* host,
                                FormWorkspace& ws) {
    // The trace length in mm: (count − 1) steps of spacingUM µm. Example: 1001 points at 1 µm give
    // 1 mm.
    const double length = (count - 1) * spacingUM / 1000.0;
    switch (settings.AsphereXPositionMethod) {
    // Method 0 puts the vertex at the first point and method 1 at the last, each less
    // AsphereXStartMM; neither one filters.
    case 0:
        x0MM = -settings.AsphereXStartMM;
        return true;
    case 1:
        x0MM = length - settings.AsphereXStartMM;
        return true;
    default:
        break;
    }
    double* smoothed = ws.Doubles(FormSlot::Smoothed, count);
    int first = 0, last = 0, valid = 0;
    if (!FilterByType(filterType, raw, smoothed, spacingUM, count, lambdaCMM, tension, first, last, valid, host,
                      &ws.Kernels())) {
        // On filter failure the vertex falls back to the middle of the trace, without the
        // AsphereXStartMM offset.
        x0MM = length / 2.0;
        return false;
    }
    // Method 2 looks for the highest smoothed point, and any other method above 1 looks for the
    // lowest. The strict comparison keeps the first of equal extremes.
    const bool peak = settings.AsphereXPositionMethod == 2;
    int p = first;
    for (int i = first + 1; i <= last; ++i)
        if (peak ? smoothed[i] > smoothed[p] : smoothed[i] < smoothed[p]) p = i;
    // p indexes the range itself, whose point p lies at p·Δ: the vertex goes on the point found.
    x0MM = p * spacingUM / 1000.0 - settings.AsphereXStartMM;
    return true;
}

bool RemoveAsphereForm(const double* raw, double* form, double* residual, int count, int step, double spacingUM,
                       double& workingSpacingUM, AsphereDesign& design, const AsphereFitSettings& settings,
                       AspherePosition& position, bool verticalResidual, int filterType, double lambdaCMM,
                       double tension, int centralDiscardFirst, int centralDiscardLast, const FormExclusion& exclusion,
                       Host* host, FormWorkspace* ws) {
    // The negated test also rejects a NaN spacing.
    if (count < 3 || !(spacingUM > 0.0)) return false;
    try {
        FormWorkspaceRef work(ws);
        // These are copies, so position and design change only at the end, on success.
        AspherePosition fitted = position;
        AsphereDesign shape = design;
        if (settings.AsphereXFixed) {
            // A failed reference search is only reported. The fit goes on with the middle-of-trace
            // vertex left in fitted.X0MM.
            if (!AsphereVertexFromReference(raw, count, spacingUM, settings, filterType, lambdaCMM, tension,
                                            fitted.X0MM, host, *work) &&
                host)
                host->Show("Could not filter to find asphere peak/valley.");
        }
        // The central discard is used only when it is non-empty and lies strictly inside the
        // profile; otherwise 0 and −1 are passed.
        const bool discard = 0 < centralDiscardFirst && centralDiscardFirst < centralDiscardLast &&
                             centralDiscardLast < count - 1;
        double* x = work->Doubles(FormSlot::FitX, count);
        double* z = work->Doubles(FormSlot::FitZ, count);
        const int m = CollectFitSet(raw, count, step, exclusion, spacingUM / 1000.0, 0.0, 1.0 / 1000.0, x, z,
                                    discard ? centralDiscardFirst : 0, discard ? centralDiscardLast : -1);
        // At least 3 fit points are required here, more than the fits themselves check for.
        if (m < 3) return false;
        const bool fitConverged = settings.RadiusMethod == 2
                                   ? FitAsphereRadius(x, z, m, fitted, shape, settings.AsphereXFixed, host)
                                   : FitAsphereTilt(x, z, m, fitted, shape, settings.AsphereXFixed, host);
        if (!fitConverged) return false;

        // This is the same rotation as in the fit objectives (θ = atan(−tilt)), so residuals are
        // measured in the frame that was fitted.
        const double theta = std::atan(-fitted.Tilt);
        const double c = std::cos(theta), s = std::sin(theta);
        const AsphereSagEvaluator sag(shape);
        // The normal foot is sought on the asphere with its vertex at the origin, because u and v
        // are already relative to the fitted vertex and tilt.
        const AspherePosition vertex{};
        double spacingOut = spacingUM;
        if (verticalResidual) {
            for (int j = 0; j < count; ++j) {
                // Coordinates go to mm for the fit frame, and residuals come back multiplied by
                // 1000, in µm.
                const double dx = j * spacingUM / 1000.0 - fitted.X0MM, dz = raw[j] / 1000.0 - fitted.Z0MM;
                const double u = c * dx - s * dz, v = c * dz + s * dx;
                residual[j] = 1000.0 * (v - sag(u));
                form[j] = raw[j] - residual[j];
            }
        } else {
            double* positionUM = work->Doubles(FormSlot::PathPosition, count);
            double* normal = work->Doubles(FormSlot::PathResidual, count);
            double previousX = 0.0, previousZ = 0.0, path = 0.0;
            for (int j = 0; j < count; ++j) {
                const double dx = j * spacingUM / 1000.0 - fitted.X0MM, dz = raw[j] / 1000.0 - fitted.Z0MM;
                const double u = c * dx - s * dz, v = c * dz + s * dx;
                double fx = 0.0, fz = 0.0;
                AsphereNormalFoot(u, v, 0.001, vertex, shape, fx, fz);
                const double d = 1000.0 * std::hypot(u - fx, v - fz);
                // The sign comes from the side of the surface: positive where the point lies above
                // its foot.
                normal[j] = v > fz ? d : -d;
                // Form uses the normal before resampling and mean removal, so form plus normal
                // reproduces raw at each original point.
                form[j] = raw[j] - normal[j];
                // The path runs along successive feet in µm, as in the arc form, so the resampled
                // step follows the surface.
                if (j > 0) path += 1000.0 * std::hypot(fx - previousX, fz - previousZ);
                positionUM[j] = path;
                previousX = fx;
                previousZ = fz;
            }
            if (ResampleEquallySpaced(positionUM, normal, residual, count, count, spacingOut, 0.0) != count)
                return false;
            if (!(spacingOut > 0.0) || !std::isfinite(spacingOut)) return false;
        }
        // The mean is removed in both branches. Any non-finite residual then fails the call before
        // outputs are written.
        SubtractMean(residual, count);
        for (int j = 0; j < count; ++j)
            if (!std::isfinite(residual[j])) return false;
        workingSpacingUM = spacingOut;
        position = fitted;
        // The design changes only with the radius fit, and then only in its curvature.
        if (settings.RadiusMethod == 2) design.CurvatureMM = shape.CurvatureMM;
        return true;
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        return false;
    }
}

bool ClearApertureRange(double centreUM, double workingSpacingUM, double diameterMM, double centralDiscardMM,
                        int pointCount, ClearApertureWindow& window) {
    if (!(workingSpacingUM > 0.0) || !std::isfinite(workingSpacingUM) || pointCount <= 0 || !std::isfinite(centreUM))
        return false;
    // Rounded halves away from zero in double (lengths from settings files may be huge), then
    // clamped into the profile, so that a stored window always lies inside the buffers.
    const auto index = [&](double um) {
        // A NaN, for example from a NaN diameter, becomes index 0. ±∞ is bounded by the clamp,
        // which runs in double before the cast so the int cannot overflow.
        double k = std::round(um / workingSpacingUM);
        if (std::isnan(k)) k = 0.0;
        return static_cast<int>(std::clamp(k, 0.0, static_cast<double>(pointCount - 1)));
    };
    // 500·diameterMM is half the diameter in µm. Example: centre 10000 µm, spacing 1 µm and
    // diameter 4 mm give indices 8000 to 12000.
    const int first = index(centreUM - 500.0 * diameterMM);
    const int last = index(centreUM + 500.0 * diameterMM);
    // Clamping only narrows the window, so one test after it covers the window as computed too;
    // a window mostly outside the profile leaves too few points (or none) to fit.
    if (last < first + 50) return false;
    // This point is reached only when the window holds at least 51 points. w is filled locally and
    // then copied, so window stays untouched on failure.
    ClearApertureWindow w;
    w.First = first;
    w.Last = last;
    w.Count = last - first + 1;
    // The central discard indices use the same rounding and are clamped to the whole profile, not
    // to the window.
    w.CentralDiscardFirst = index(centreUM - 500.0 * centralDiscardMM);
    w.CentralDiscardLast = index(centreUM + 500.0 * centralDiscardMM);
    window = w;
    return true;
}

double AsphereVertexPositionUM(double x0MM, double fileSpacingUM, int evalFirst, double workingSpacingUM) {
    // x0 divided by the file spacing in mm is the vertex's point index in the file; adding
    // evalFirst and scaling by the working spacing gives µm. Example: 0.5 mm at 1 µm is index 500,
    // plus 100 gives 600, times 1.2 µm gives 720 µm.
    return (x0MM / (fileSpacingUM / 1000.0) + evalFirst) * workingSpacingUM;
}

} // namespace rg
