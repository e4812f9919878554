#pragma once
// The least-squares circle: the circle that minimises the sum of squared distances from the points
// (the reference circle of ISO's least-squares arc), free or with its radius given. Lengths in one
// unit (µm in the arc form, mm in the fixed-radius form).
//
// An algebraic fit only starts it: it minimises a substitute for the distances and, on a trace
// whose sagitta is not much larger than its roughness, gives a circle far from the best one (Kåsa's
// fit even shrinks to about L/√12 there). The fit therefore refines its start on the distances
// themselves, on a circle written as A(x² + z²) + Bx + Cz + D = 0 with B² + C² − 4AD = 1 about the
// centroid of the points: A = 1 / (2·radius) runs smoothly through 0, which is the straight line
// Bx + Cz + D = 0, so that a nearly flat trace is as well posed as a curved one.

namespace rg {

// Taubin's algebraic circle (or the total-least-squares line, whichever lies nearer the points),
// refined by Levenberg–Marquardt on the distances. When the best fit is a straight line (zero
// curvature) the radius is +∞ and the centre 0. False (centre and radius 0) when n < 3, the points
// coincide or the result is not a number.
bool FitCircle(const double* x, const double* z, int n, double& centreX, double& centreZ, double& radius);

// The centre of the circle of the given radius nearest the points, refined from a start centre
// that also decides on which side of the points the centre lies. False (centre unchanged) when
// n < 2, the radius is not above 0 or the start lies at the centroid of the points.
bool FitCircleCentre(const double* x, const double* z, int n, double radius, double& centreX, double& centreZ);

} // namespace rg
