#include "analysis/kernels/RollingCircle.h"
#include "analysis/kernels/CircleTouchBounds.h"

#include "analysis/numeric/AsideFailure.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace rg {

namespace {

// Half the distance between (x1, z1) and (x3, z3).
double HalfChord(double x1, double z1, double x3, double z3) { return 0.5 * std::hypot(x3 - x1, z3 - z1); }

// Centre of the circle of radius r through (x1, z1) and (x3, z3), x1 < x3, lying above their chord;
// h is their HalfChord, below r.
void CentreAboveChord(double x1, double z1, double x3, double z3, double h, double r, double& xc, double& zc) {
    const double phi = std::atan((z3 - z1) / (x3 - x1)) + std::acos(h / r);
    xc = x1 + r * std::cos(phi);
    zc = z1 + r * std::sin(phi);
}

double LowerArc(double xc, double zc, double r, double x) {
    const double dx = xc - x;
    return zc - std::sqrt(std::max(0.0, r * r - dx * dx));
}

} // namespace

bool CircleTouchesPoint(double x1, double z1, double x2, double z2, double x3, double z3, double radius) {
    const double h = HalfChord(x1, z1, x3, z3);
    if (h >= radius) return true;
    double xc = 0.0, zc = 0.0;
    CentreAboveChord(x1, z1, x3, z3, h, radius, xc, zc);
    // A point that sticks up through the circle, even above its top, keeps the circle off the
    // chord: only a point below the lower arc is bridged.
    return z2 >= LowerArc(xc, zc, radius, x2);
}

namespace {

// The same answer as CircleTouchesPoint, mostly without its trigonometry.
bool Touches(double x1, double z1, double x2, double z2, double x3, double z3, double radius) {
    using kernel_detail::Touch;
    const Touch quick = kernel_detail::QuickCircleTouch(x1, z1, x2, z2, x3, z3, radius);
    if (quick != Touch::Unsure) return quick == Touch::Yes;
    return CircleTouchesPoint(x1, z1, x2, z2, x3, z3, radius);
}

} // namespace

bool RollingCircleEnvelope(const double* z, double* e, double s, int n, double r, KernelWorkspace* workspace) {
    if (n < 1 || !(s > 0.0) || !(r > 0.0) || !std::isfinite(s) || !std::isfinite(r)) return false;
    if (n < 3) {
        std::copy(z, z + n, e);
        return true;
    }
    int* contacts = nullptr;
    try {
        WorkspaceRef ws(workspace);
        contacts = ws->Ints(static_cast<std::size_t>(n) + 1);
        int size = 0;
        auto x = [s](int k) { return k * s; };

        // Contact points, kept as a stack: a candidate that the circle through its neighbours bridges
        // is dropped, and the contact before it is tested again against the same next point.
        int d = 0, c = 1, i = 2;
        for (;;) {
            if (Touches(x(d), z[d], x(c), z[c], x(i), z[i], r)) {
                contacts[size++] = d;
            } else if (d != 0 && size > 0) {
                c = d;
                d = contacts[--size];
                continue;
            } else {
                c = 0;
            }
            if (i + 1 >= n) break;
            d = c;
            c = i;
            ++i;
        }
        if (size > 0) {
            const int lastContact = contacts[size - 1];
            if (c != lastContact &&
                Touches(x(lastContact), z[lastContact], x(c), z[c], x(n - 1), z[n - 1], r))
                contacts[size++] = c;
            contacts[size++] = n - 1;
        } else {
            contacts[size++] = 0;
            contacts[size++] = n - 1;
        }

        // Fill: the heights at the contacts, the lower arc of the circle resting on two contacts
        // between them.
        for (int k = 0; k < size; ++k) e[contacts[k]] = z[contacts[k]];
        for (int k = 0; k + 1 < size; ++k) {
            const int a = contacts[k], b = contacts[k + 1];
            if (b - a < 2) continue;
            const double h = HalfChord(x(a), z[a], x(b), z[b]);
            if (h >= r) {
                for (int j = a + 1; j < b; ++j) e[j] = z[j];
                continue;
            }
            double xc = 0.0, zc = 0.0;
            CentreAboveChord(x(a), z[a], x(b), z[b], h, r, xc, zc);
            for (int j = a + 1; j < b; ++j) e[j] = std::max(z[j], LowerArc(xc, zc, r, x(j)));
        }
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        return false;
    }
    return true;
}

bool RollingCircleOpeningEnvelope(const double* heights, double* envelope, double spacing, int count, double radius,
                                  KernelWorkspace* workspace) {
    if (count < 1) return false;
    try {
        WorkspaceRef ws(workspace);
        double* negated = ws->Doubles(WorkSlot::EnvelopeNegated, count);
        for (int k = 0; k < count; ++k) negated[k] = -heights[k];
        if (!RollingCircleEnvelope(negated, envelope, spacing, count, radius, ws.get())) return false;
        for (int k = 0; k < count; ++k) envelope[k] = -envelope[k];
        return true;
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        return false;
    }
}

} // namespace rg
