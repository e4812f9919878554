#pragma once
// Deviations of measured points from a polyline (the moved nominal free form), vertically or
// normal to it. The polyline's x must not fall (equal x, a vertical step, is allowed); the
// measured x ascend. Lengths in one unit (mm in the free-form fit).
namespace rg {

// z = slope·x + intercept through two points; false when x1 = x2.
bool LineThroughPoints(double x1, double z1, double x2, double z2, double& slope, double& intercept);
double PointDistance(double x1, double z1, double x2, double z2);
// Foot of the perpendicular on the line and the distance to it.
void FootOnLine(double x, double z, double slope, double intercept, double& outX, double& outZ, double& distance);

// Projection of (px, pz) onto the segment a–b. When it falls before a or beyond b the nearer end
// is taken and beforeStart or afterEnd is set. A segment of zero length projects onto its point.
// Always true.
bool ProjectOntoSegment(double px, double pz, double ax, double az, double bx, double bz, double& footX,
                        double& footZ, double& distance, bool& beforeStart, bool& afterEnd);

// For each measured point the polyline's height at its x (the end segments extended), out x the
// measured x and the distance |z − height|. Needs n ≥ 2. The segment cursor moves on as far as
// each point needs, so a polyline denser than the points is followed segment by segment.
void VerticalDeviations(const double* x, const double* z, int count, const double* px, const double* pz, int n,
                        double* outX, double* outZ, double* distance);

// For each measured point its foot on the polyline (the end segments extended as lines) and the
// distance, searched in a window of three segments that slides along (fewer on polylines of under
// four points). Needs n ≥ 2.
void NormalDeviations(const double* x, const double* z, int count, const double* px, const double* pz, int n,
                      double* outX, double* outZ, double* distance);

void PolylineDeviations(const double* x, const double* z, int count, const double* px, const double* pz, int n,
                        double* outX, double* outZ, double* distance, bool vertical);

} // namespace rg
