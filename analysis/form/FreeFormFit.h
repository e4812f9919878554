#pragma once
// Free-form removal: a nominal polyline (x in mm, z in µm as the document holds it) moved by a
// shift along x and z and, when allowed, a rotation, fitted to the measured profile by the Powell
// minimiser in the least-squares (LS) or minimum-zone (MZ) sense.
#include "analysis/form/FormTypes.h"
#include "analysis/form/FormWorkspace.h"

namespace rg {

class Host;

// The document's free-form settings.
struct FreeFormSettings {
    int FilterType = 99;             // smoothing before the fit: 0 Gaussian, 1 spline, 2 two-pass, 3 robust, else none
    double FilterCutoffMM = 0.8;
    bool LeastSquares = true;        // false: minimum zone (run after a least-squares start)
    bool AllowTilt = true;
    bool FixedStart = false;         // the measured x start at FirstDataPointXMM in nominal coordinates
    double FirstDataPointXMM = 0.0;
};

// The fitted motion: x′ = x·cos θ − z·sin θ + Δx, z′ = z·cos θ + x·sin θ + Δz (mm, radians).
struct FreeFormMotion {
    double ShiftXMM = 0.0;
    double ShiftZMM = 0.0;
    double Angle = 0.0;
};

// One fit's data (mm): measured points, the nominal polyline, and the arrays the score works in.
struct FreeFormFitData {
    const double* x = nullptr;
    const double* z = nullptr;
    int count = 0;
    const double* nominalX = nullptr;
    const double* nominalZ = nullptr;  // mm
    int nominalCount = 0;
    bool leastSquares = true;
    bool vertical = true;
    FormWorkspace* workspace = nullptr;  // null: the score allocates its arrays per call
};

// Moves the polyline (n points) into movedX/movedZ.
void MoveNominal(const double* nx, const double* nz, int n, const FreeFormMotion& motion, double* movedX,
                 double* movedZ);

// LS: mean square deviation; MZ: largest deviation (−9.9e100 without points). When points fall
// before the polyline's first point or beyond its last, at one end only, the score is multiplied
// by 1 + (those points) / (all points).
double FreeFormScore(const FreeFormFitData& data, const FreeFormMotion& motion);

double FreeFormXYObjective(const FreeFormFitData& data, double shiftX, double shiftZ);
double FreeFormXYTObjective(const FreeFormFitData& data, double shiftX, double shiftZ, double angle);
double FreeFormYTObjective(const FreeFormFitData& data, double shiftZ, double angle);

// Steps 0.01, tolerance 1e−7. motion in: the start; out: the fit, written only on success.
bool FitFreeFormXY(const FreeFormFitData& data, FreeFormMotion& motion, Host* host = nullptr);   // "Optimizing XY..."
bool FitFreeFormXYT(const FreeFormFitData& data, FreeFormMotion& motion, Host* host = nullptr);  // "Optimizing XYT..."
bool FitFreeFormYT(const FreeFormFitData& data, FreeFormMotion& motion, Host* host = nullptr);   // "Optimizing YT..."
bool FitFreeFormY(const FreeFormFitData& data, FreeFormMotion& motion, Host* host = nullptr);    // "Optimizing Y..."

// Fits the nominal polyline and removes it. Common arguments as in LineForms.h. nominalCount is
// clamped to 0 … nominalCapacity; fewer than 2 nominal points, nominal x that fall or are not
// finite, fewer than 3 profile points or fit points, and a failed or cancelled fit give false with
// motion untouched. The smoothing serves the fit only: residuals are taken from the raw heights.
// No mean is removed. On success motion holds Δx (0 for a fixed start), Δz and θ.
bool RemoveFreeForm(const double* raw, double* form, double* residual, int count, int step, double spacingUM,
                    double& workingSpacingUM, const double* nominalXMM, const double* nominalZUM, int nominalCount,
                    int nominalCapacity, const FreeFormSettings& settings, bool verticalResidual,
                    FreeFormMotion& motion, const FormExclusion& exclusion, Host* host = nullptr,
                    FormWorkspace* ws = nullptr);

} // namespace rg
