#pragma once
// Fits of an asphere design to profile points (mm) over the Powell minimiser: the vertex position,
// the tilt and optionally the radius. Every fit works on copies and writes its results (position,
// curvature) only when the minimiser converged: a cancel or failure leaves the caller's values as
// they were. host: the progress window and its Cancel (null: none).
#include "analysis/form/AsphereSag.h"

namespace rg {

class Host;

// The points of one fit (mm).
struct AsphereFitData {
    const double* x = nullptr;
    const double* z = nullptr;
    int n = 0;
};

// Objectives: the sum of squared height differences in the frame of the fitted asphere. With
// θ = atan(−tilt): u = cos θ·(x − x0) − sin θ·(z − z0), v = cos θ·(z − z0) + sin θ·(x − x0),
// each point adds (v − sag(u))². The radius objectives take the design's curvature from R.
double AsphereOffsetObjective(const AsphereFitData& data, const AsphereDesign& design, double x0, double z0);
double AsphereTiltObjective(const AsphereFitData& data, const AsphereDesign& design, double x0, double z0,
                            double tilt);
double AsphereTiltObjectiveFixedX(const AsphereFitData& data, const AsphereDesign& design, double fixedX0,
                                  double z0, double tilt);
double AsphereRadiusObjective(const AsphereFitData& data, const AsphereDesign& design, double x0, double z0,
                              double tilt, double radiusMM);
double AsphereRadiusObjectiveFixedX(const AsphereFitData& data, const AsphereDesign& design, double fixedX0,
                                    double z0, double tilt, double radiusMM);

// Vertex (x0, z0) with the shape fixed and no tilt, from the middle point. Progress text
// "Optimizing asphere..." when coefficients are in use or E ≠ 1, else "Optimizing radius...".
bool FitAsphereOffset(const double* x, const double* z, int n, double& x0, double& z0, const AsphereDesign& design,
                      Host* host = nullptr);

// (x0, z0, tilt), or (z0, tilt) with position.X0MM kept when xFixed. With x0 free (here and in
// FitAsphereRadius) the minimiser starts from directions conjugate for the least-squares problem
// rather than from the plain axis steps, so the near-degenerate shift–tilt pair of a good part
// converges.
bool FitAsphereTilt(const double* x, const double* z, int n, AspherePosition& position, const AsphereDesign& design,
                    bool xFixed, Host* host = nullptr);

// Adds the radius, started from the circle through the first, middle and last points (negative
// when the middle lies above the mean of the ends). On success design.CurvatureMM holds the fitted
// curvature; on failure design and position are untouched.
bool FitAsphereRadius(const double* x, const double* z, int n, AspherePosition& position, AsphereDesign& design,
                      bool xFixed, Host* host = nullptr);

// The start radius of FitAsphereRadius (mm).
double AsphereStartRadius(const double* x, const double* z, int n, const AsphereDesign& design);

} // namespace rg
