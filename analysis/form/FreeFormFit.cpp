/*
 * Fits a nominal free-form polyline to a measured profile by a rigid motion and removes it.
 * RemoveFreeForm smooths the heights, collects the fit set in mm and copies the nominal with z in
 * mm. It then runs Powell's minimiser on FreeFormScore over the shifts and, optionally, the angle.
 * The first pass minimises the mean squared deviation; a minimax fit runs a second pass on the
 * largest deviation, starting from the first result. The fitted motion moves the nominal, and
 * every raw point gets a vertical or normal residual. Normal residuals are resampled to equal
 * steps along the feet, which sets a new working spacing.
 */
#include "analysis/form/FreeFormFit.h"

#include "analysis/form/FreeFormGeometry.h"
#include "analysis/form/MeanLineSmoothing.h"
#include "analysis/kernels/Powell.h"
#include "analysis/numeric/AsideFailure.h"
#include "analysis/numeric/Resample.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace rg {

namespace {

constexpr double kStep = 0.01;
constexpr double kTolerance = 1e-7;

// Only the return code 1 of PowellMinimize counts as success. The steps array holds three entries,
// which is the most parameters any fit here uses.
bool RunFit(const char* text, const Objective& objective, double* p, int n, Host* host) {
    double steps[3] = {kStep, kStep, kStep};
    return PowellMinimize(text, objective, p, steps, n, kTolerance, host) == 1;
}

} // namespace

void MoveNominal(const double* nx, const double* nz, int n, const FreeFormMotion& motion, double* movedX,
                 double* movedZ) {
    // Rotation about the nominal's own origin, then the shift; with angle 0 this is a plain shift.
    const double c = std::cos(motion.Angle), s = std::sin(motion.Angle);
    for (int k = 0; k < n; ++k) {
        movedX[k] = nx[k] * c - nz[k] * s + motion.ShiftXMM;
        movedZ[k] = nz[k] * c + nx[k] * s + motion.ShiftZMM;
    }
}

double FreeFormScore(const FreeFormFitData& data, const FreeFormMotion& motion) {
    const int m = data.count, n = data.nominalCount;
    // Fewer than two nominal points form no segment, so the worst score is returned.
    if (n < 2) return 9.9e100;
    std::vector<double> local;
    double *mx = nullptr, *mz = nullptr, *fx = nullptr, *fz = nullptr, *d = nullptr;
    // Scratch memory comes from the workspace, or else from one local vector split into 2n + 3m
    // doubles.
    if (data.workspace) {
        mx = data.workspace->Doubles(FormSlot::MovedX, n);
        mz = data.workspace->Doubles(FormSlot::MovedZ, n);
        fx = data.workspace->Doubles(FormSlot::FootX, m);
        fz = data.workspace->Doubles(FormSlot::FootZ, m);
        d = data.workspace->Doubles(FormSlot::Distance, m);
    } else {
        local.resize(2 * static_cast<std::size_t>(n) + 3 * static_cast<std::size_t>(m));
        mx = local.data();
        mz = mx + n;
        fx = mz + n;
        fz = fx + m;
        d = fz + m;
    }
    MoveNominal(data.nominalX, data.nominalZ, n, motion, mx, mz);
    PolylineDeviations(data.x, data.z, m, mx, mz, n, fx, fz, d, data.vertical);
    double score = 0.0;
    if (data.leastSquares) {
        double sum = 0.0;
        for (int i = 0; i < m; ++i) sum += d[i] * d[i];
        // Mean of squared distances; with no points the score stays 0.
        score = m > 0 ? sum / m : sum;
    } else {
        // Minimax scores the largest distance.
        score = -9.9e100;
        for (int i = 0; i < m; ++i) score = std::max(score, d[i]);
    }
    int before = 0, beyond = 0;
    for (int i = 0; i < m; ++i) {
        if (fx[i] < mx[0]) ++before;
        else if (fx[i] > mx[n - 1]) ++beyond;
    }
    // Feet that run past only one end of the moved nominal scale the score by the fraction that
    // overruns. Example: 10 of 100 feet beyond the last point gives ×1.1. Overruns at both ends,
    // or at none, add no penalty.
    if ((before > 0) != (beyond > 0)) score *= 1.0 + static_cast<double>(before + beyond) / m;
    return score;
}

double FreeFormXYObjective(const FreeFormFitData& data, double shiftX, double shiftZ) {
    return FreeFormScore(data, {shiftX, shiftZ, 0.0});
}
double FreeFormXYTObjective(const FreeFormFitData& data, double shiftX, double shiftZ, double angle) {
    return FreeFormScore(data, {shiftX, shiftZ, angle});
}
double FreeFormYTObjective(const FreeFormFitData& data, double shiftZ, double angle) {
    return FreeFormScore(data, {0.0, shiftZ, angle});
}

bool FitFreeFormXY(const FreeFormFitData& data, FreeFormMotion& motion, Host* host) {
    // The fit starts from the given motion; on failure motion is left untouched.
    double p[2] = {motion.ShiftXMM, motion.ShiftZMM};
    const Objective f = [&](const double* q) { return FreeFormXYObjective(data, q[0], q[1]); };
    if (!RunFit("Optimizing XY...", f, p, 2, host)) return false;
    // The XY fit resets the angle to 0.
    motion = {p[0], p[1], 0.0};
    return true;
}

bool FitFreeFormXYT(const FreeFormFitData& data, FreeFormMotion& motion, Host* host) {
    double p[3] = {motion.ShiftXMM, motion.ShiftZMM, motion.Angle};
    const Objective f = [&](const double* q) { return FreeFormXYTObjective(data, q[0], q[1], q[2]); };
    if (!RunFit("Optimizing XYT...", f, p, 3, host)) return false;
    motion = {p[0], p[1], p[2]};
    return true;
}

bool FitFreeFormYT(const FreeFormFitData& data, FreeFormMotion& motion, Host* host) {
    double p[2] = {motion.ShiftZMM, motion.Angle};
    const Objective f = [&](const double* q) { return FreeFormYTObjective(data, q[0], q[1]); };
    if (!RunFit("Optimizing YT...", f, p, 2, host)) return false;
    // YT fits only z and angle, and ShiftXMM is kept as it came in.
    motion = {motion.ShiftXMM, p[0], p[1]};
    return true;
}

bool FitFreeFormY(const FreeFormFitData& data, FreeFormMotion& motion, Host* host) {
    double p[1] = {motion.ShiftZMM};
    // The angle is held at 0, so only the z shift moves.
    const Objective f = [&](const double* q) { return FreeFormYTObjective(data, q[0], 0.0); };
    if (!RunFit("Optimizing Y...", f, p, 1, host)) return false;
    motion = {motion.ShiftXMM, p[0], 0.0};
    return true;
}

bool RemoveFreeForm(const double* raw, double* form, double* residual, int count, int step, double spacingUM,
                    double& workingSpacingUM, const double* nominalXMM, const double* nominalZUM, int nominalCount,
                    int nominalCapacity, const FreeFormSettings& settings, bool verticalResidual,
                    FreeFormMotion& motion, const FormExclusion& exclusion, Host* host, FormWorkspace* ws) {
    // Set first, so every early failure reports the input spacing.
    workingSpacingUM = spacingUM;
    if (count < 3 || !nominalXMM || !nominalZUM) return false;
    // The count is clamped into 0 … capacity before any nominal point is read.
    const int n = std::clamp(nominalCount, 0, std::max(nominalCapacity, 0));
    if (n < 2) return false;
    for (int k = 0; k < n; ++k) {
        if (!std::isfinite(nominalXMM[k]) || !std::isfinite(nominalZUM[k])) return false;
        if (k > 0 && nominalXMM[k] < nominalXMM[k - 1]) return false;  // the deviations walk along ascending x
    }
    try {
        FormWorkspaceRef work(ws);
        // Smoothing for the fit; where the filter refuses the profile, or outside its valid
        // stretch, the raw heights stand.
        double* smoothed = work->Doubles(FormSlot::Smoothed, count);
        std::copy(raw, raw + count, smoothed);
        int first = 0, last = 0, valid = 0;
        if (!FilterByType(settings.FilterType, raw, smoothed, spacingUM, count, settings.FilterCutoffMM, 0.0, first,
                          last, valid, host, &work->Kernels()))
            std::copy(raw, raw + count, smoothed);
        // With FixedStart the measured x begin at the first data point's x; otherwise they begin
        // at 0 mm.
        const double xOffset = settings.FixedStart ? settings.FirstDataPointXMM : 0.0;
        double* x = work->Doubles(FormSlot::FitX, count);
        double* z = work->Doubles(FormSlot::FitZ, count);
        // x in mm = index × spacing/1000 + offset, and z µm → mm. Example: 2 µm spacing at index
        // 500 gives 1 mm + offset.
        const int m = CollectFitSet(smoothed, count, step, exclusion, spacingUM / 1000.0, xOffset, 1.0 / 1000.0, x, z);
        if (m < 3) return false;
        double* nx = work->Doubles(FormSlot::NominalX, n);
        double* nz = work->Doubles(FormSlot::NominalZ, n);
        for (int k = 0; k < n; ++k) {
            nx[k] = nominalXMM[k];
            nz[k] = nominalZUM[k] / 1000.0;
        }
        // The fit data starts in least-squares mode; the minimax pass switches it off below.
        FreeFormFitData data{x, z, m, nx, nz, n, true, verticalResidual, &*work};
        FreeFormMotion fitted{xOffset, 0.0, 0.0};
        auto fit = [&](FreeFormMotion& mo) {
            if (settings.FixedStart) return settings.AllowTilt ? FitFreeFormYT(data, mo, host) : FitFreeFormY(data, mo, host);
            return settings.AllowTilt ? FitFreeFormXYT(data, mo, host) : FitFreeFormXY(data, mo, host);
        };
        // The fixed-start fits leave Δx out: the measured x already carry the offset.
        if (settings.FixedStart) fitted.ShiftXMM = 0.0;
        if (!fit(fitted)) return false;
        // The minimax pass refines the least-squares result rather than starting afresh.
        if (!settings.LeastSquares) {
            data.leastSquares = false;
            if (!fit(fitted)) return false;
        }
        if (settings.FixedStart) fitted.ShiftXMM = 0.0;

        // Residuals of every point of the range, from the raw heights.
        double* mx = work->Doubles(FormSlot::MovedX, n);
        double* mz = work->Doubles(FormSlot::MovedZ, n);
        MoveNominal(nx, nz, n, fitted, mx, mz);
        // The fit-set slots are reused, now holding every point of the range from the raw,
        // unsmoothed heights.
        double* px = work->Doubles(FormSlot::FitX, count);
        double* pz = work->Doubles(FormSlot::FitZ, count);
        for (int i = 0; i < count; ++i) {
            px[i] = i * spacingUM / 1000.0 + xOffset;
            pz[i] = raw[i] / 1000.0;
        }
        double* fx = work->Doubles(FormSlot::FootX, count);
        double* fz = work->Doubles(FormSlot::FootZ, count);
        double* d = work->Doubles(FormSlot::Distance, count);
        double spacingOut = spacingUM;
        if (verticalResidual) {
            VerticalDeviations(px, pz, count, mx, mz, n, fx, fz, d);
            for (int i = 0; i < count; ++i) {
                form[i] = 1000.0 * fz[i];
                // Vertical residual: measured height minus the nominal's height at the same x,
                // back in µm.
                residual[i] = 1000.0 * (pz[i] - fz[i]);
            }
        } else {
            NormalDeviations(px, pz, count, mx, mz, n, fx, fz, d);
            double* position = work->Doubles(FormSlot::PathPosition, count);
            double* signedResidual = work->Doubles(FormSlot::PathResidual, count);
            double path = 0.0;
            for (int i = 0; i < count; ++i) {
                // Positive where the point lies above its foot.
                signedResidual[i] = 1000.0 * (pz[i] >= fz[i] ? d[i] : -d[i]);
                // Arc length along the successive feet gives each residual's position along the
                // moved nominal.
                if (i > 0) path += PointDistance(fx[i - 1], fz[i - 1], fx[i], fz[i]);
                position[i] = path;
            }
            double spacingMM = 0.0;
            // The resampling must return count values, or the call fails.
            if (ResampleEquallySpaced(position, signedResidual, residual, count, count, spacingMM, 0.0) != count)
                return false;
            // The equal step along the path becomes the new working spacing in µm.
            spacingOut = spacingMM * 1000.0;
            if (!(spacingOut > 0.0) || !std::isfinite(spacingOut)) return false;
            // The form is still taken vertically, so it stays on the raw x grid.
            VerticalDeviations(px, pz, count, mx, mz, n, fx, fz, d);
            for (int i = 0; i < count; ++i) form[i] = 1000.0 * fz[i];
        }
        for (int i = 0; i < count; ++i)
            if (!std::isfinite(residual[i]) || !std::isfinite(form[i])) return false;
        // Working spacing and motion change only after every value has passed the finiteness
        // check.
        workingSpacingUM = spacingOut;
        motion = fitted;
        return true;
    } catch (const std::bad_alloc&) {
        // An allocation failure ends the call as failed, leaving motion and working spacing
        // unchanged.
        NoteShortOfMemory();
        return false;
    }
}

} // namespace rg
