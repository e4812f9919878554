/*
 * Measures how far each measured point lies from a polyline, either straight down to the
 * polyline's height at the point's x or along the normal to its nearest segment. Both searches
 * keep a cursor into the polyline that moves forward as the points move on, which relies on the
 * measured x ascending. The polyline's first and last segments are extended past its ends, so
 * points outside its x range still get a foot. PolylineDeviations selects one of the two searches,
 * and the segment helpers in the anonymous namespace do the per-segment geometry.
 */
#include "analysis/form/FreeFormGeometry.h"

#include <algorithm>
#include <cmath>

namespace rg {

bool LineThroughPoints(double x1, double z1, double x2, double z2, double& slope, double& intercept) {
    if (x1 == x2) return false;
    slope = (z2 - z1) / (x2 - x1);
    intercept = z1 - slope * x1;
    return true;
}

double PointDistance(double x1, double z1, double x2, double z2) { return std::hypot(x2 - x1, z2 - z1); }

void FootOnLine(double x, double z, double slope, double intercept, double& outX, double& outZ, double& distance) {
    // Foot of (x, z) on z = m·x + b along the normal direction (−m, 1)/√(1 + m²).
    const double t = (z - slope * x - intercept) / (1.0 + slope * slope);
    // Example: slope 1, intercept 0 and point (0, 2) give t = 2/2 = 1, foot (1, 1) and distance
    // √2.
    outX = x + slope * t;
    outZ = z - t;
    distance = PointDistance(x, z, outX, outZ);
}

bool ProjectOntoSegment(double px, double pz, double ax, double az, double bx, double bz, double& footX,
                        double& footZ, double& distance, bool& beforeStart, bool& afterEnd) {
    beforeStart = afterEnd = false;
    const double dx = bx - ax, dz = bz - az;
    const double len2 = dx * dx + dz * dz;
    // A zero-length segment leaves t at 0, so the foot is a and neither flag is set.
    double t = len2 > 0.0 ? ((px - ax) * dx + (pz - az) * dz) / len2 : 0.0;
    if (len2 > 0.0 && t < 0.0) {
        beforeStart = true;
        t = 0.0;
    } else if (len2 > 0.0 && t > 1.0) {
        afterEnd = true;
        t = 1.0;
    }
    footX = ax + t * dx;
    footZ = az + t * dz;
    distance = PointDistance(px, pz, footX, footZ);
    return true;
}

namespace {

// Height of the line through segment (a, a+1) at x; a vertical segment gives its end's height.
double SegmentHeight(const double* px, const double* pz, int a, double x) {
    double m = 0.0, b = 0.0;
    if (!LineThroughPoints(px[a], pz[a], px[a + 1], pz[a + 1], m, b)) return pz[a + 1];
    return m * x + b;
}

// One candidate foot on one segment with its distance; OnLine leaves both flags false, so only
// clamped inner segments report a passed end.
struct Candidate {
    double x = 0.0, z = 0.0, d = 0.0;
    bool before = false, after = false;
};

// The foot on the infinite line through segment (a, a+1); a segment of zero length is a point.
Candidate OnLine(double x, double z, const double* px, const double* pz, int a) {
    Candidate c;
    const double dx = px[a + 1] - px[a], dz = pz[a + 1] - pz[a];
    const double len2 = dx * dx + dz * dz;
    const double t = len2 > 0.0 ? ((x - px[a]) * dx + (z - pz[a]) * dz) / len2 : 0.0;
    c.x = px[a] + t * dx;
    c.z = pz[a] + t * dz;
    c.d = PointDistance(x, z, c.x, c.z);
    return c;
}

Candidate OnSegment(double x, double z, const double* px, const double* pz, int a) {
    Candidate c;
    ProjectOntoSegment(x, z, px[a], pz[a], px[a + 1], pz[a + 1], c.x, c.z, c.d, c.before, c.after);
    return c;
}

} // namespace

void VerticalDeviations(const double* x, const double* z, int count, const double* px, const double* pz, int n,
                        double* outX, double* outZ, double* distance) {
    if (n < 2) return;
    // s is the right-end index of the current segment; it never decreases, so each point resumes
    // the search where the previous one stopped.
    int s = 1;
    for (int i = 0; i < count; ++i) {
        double h = 0.0;
        if (x[i] < px[0]) {
            h = SegmentHeight(px, pz, 0, x[i]);
        } else if (x[i] > px[n - 2]) {
            h = SegmentHeight(px, pz, n - 2, x[i]);
            s = n - 1;
        } else {
            while (x[i] > px[s] && s < n - 1) ++s;
            h = SegmentHeight(px, pz, s - 1, x[i]);
        }
        outX[i] = x[i];
        outZ[i] = h;
        distance[i] = std::fabs(z[i] - h);
    }
}

void NormalDeviations(const double* x, const double* z, int count, const double* px, const double* pz, int n,
                      double* outX, double* outZ, double* distance) {
    if (n < 2) return;
    const int w = std::min(3, n - 1);  // segments in the window
    const int lastStart = n - 1 - w;   // the window's start when it ends at the last point
    int e = 0;
    Candidate c[3];
    auto evaluate = [&](double xi, double zi) {
        for (int k = 0; k < w; ++k) {
            const int a = e + k;
            // The polyline's first and last segments are projected onto as infinite lines and
            // never set a flag; inner segments clamp to their ends and report which end was
            // passed.
            const bool firstLine = k == 0 && e == 0;
            const bool lastLine = k == w - 1 && a + 1 == n - 1;
            c[k] = (firstLine || lastLine) ? OnLine(xi, zi, px, pz, a) : OnSegment(xi, zi, px, pz, a);
        }
    };
    for (int i = 0; i < count; ++i) {
        evaluate(x[i], z[i]);
        // c[0].before can only come from an inner segment (e > 0): the window slides back one
        // segment at a time until the point no longer lies before it or the window starts at 0.
        if (c[0].before) {
            while (e > 0) {
                --e;
                evaluate(x[i], z[i]);
                if (!c[0].before) break;
            }
        } else if (c[w - 1].after) {
            while (e < lastStart) {
                ++e;
                evaluate(x[i], z[i]);
                if (!c[w - 1].after) break;
            }
        }
        int chosen = 0;
        // A foot left of px[0] can come only from the first segment's extended line, because
        // clamped feet never leave the polyline, so that line is taken; likewise beyond the last
        // point.
        if (c[0].x < px[0]) {
            chosen = 0;
        } else if (c[w - 1].x > px[n - 1]) {
            chosen = w - 1;
        } else {
            // Smallest distance; ties go to the middle, then the first, then the last candidate.
            const int order[3] = {w >= 2 ? 1 : 0, 0, 2};
            chosen = order[0];
            for (int o = 1; o < 3; ++o) {
                const int k = order[o];
                if (k < w && k != order[0] && c[k].d < c[chosen].d) chosen = k;
            }
            // When the nearest foot lies inside the window's last segment and the window can still
            // move, the window moves one segment on for the next point; the output equals the one
            // below.
            if (chosen == w - 1 && w == 3 && !c[chosen].before && !c[chosen].after && e < lastStart) {
                outX[i] = c[chosen].x;
                outZ[i] = c[chosen].z;
                distance[i] = c[chosen].d;
                ++e;  // the points have moved on to the window's last segment
                continue;
            }
        }
        outX[i] = c[chosen].x;
        outZ[i] = c[chosen].z;
        distance[i] = c[chosen].d;
    }
}

void PolylineDeviations(const double* x, const double* z, int count, const double* px, const double* pz, int n,
                        double* outX, double* outZ, double* distance, bool vertical) {
    if (vertical) VerticalDeviations(x, z, count, px, pz, n, outX, outZ, distance);
    else NormalDeviations(x, z, count, px, pz, n, outX, outZ, distance);
}

} // namespace rg
