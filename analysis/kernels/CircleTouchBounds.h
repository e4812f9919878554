#pragma once
// A cheap decision of CircleTouchesPoint for x1 <= x2 <= x3 where its answer is certain, without
// any trigonometry; Unsure leaves the case to the exact routine. It never disagrees with it.
//
// Why it is safe. Any circle through P1 and P3 has its lower arc L at or below P1 and P3, and L is
// convex, so on [x1, x3] L lies on or below the chord. Its centre lies above the chord, so the arc
// there is the minor one: below the chord by at most the sagitta r - sqrt(r² - h²) <= h²/r·0.51
// (h <= r/4) across it, i.e. by at most 0.51·h²/r·sqrt(1 + m²) <= 0.142·q/r vertically, with
// q = (2h)² and m = |dz/dx| <= 1/2. So in exact arithmetic a point above the chord touches and a
// point more than 0.142·q/r below it is bridged.
//
// The exact routine works in doubles (u = 2^-53; glibc's hypot, atan, acos, sin and cos are within
// one ulp). Let t = h/r + m (<= 3/4): the centre lies within t·r of every x in [x1, x3]
// horizontally, so there the arc's slope is at most 1.52t and r² - dx² >= 0.43r². Its angle phi
// comes out within (5 + 4.3t)u; that error only turns the circle about P1, which moves the arc at x2
// by at most r·|L'(x2) - L'(x1)|·(5 + 4.3t)u <= 6.9h·(5 + 4.3t)u. Rounding cos (|cos phi| <= t),
// sin and the centre's sums adds u·(4rt + |x1|) across, weighted by the slope, and u·(4r + |z1|) up;
// the square root adds 3u·r and the rest u·(1.52t²r + |z1| + |z3|). So the exact routine's arc is
// within u·(r·(7 + 7.6t² + 35h/r + 30t·h/r) + 1.6t|x1| + 2|z1| + |z3|) of the true one, and the
// chord height here within 7u·(|z1| + |z3|).
//
// Between the chord and that depth the arc itself is needed. Its centre is also the chord's
// midpoint moved k = sqrt(r² - h²) along the chord's normal; from square roots only (k within
// 2.3u relative, dx/d and dz/d within 5u) the centre comes out within u·(9.3r + 2|z1| + 2|z3|) up
// and u·(9.3rt + 2max|x|) across, so that arc is within
// u·(r·(12.3 + 15.7t² + 0.15h/r) + 3.1t·max|x| + 3.1(|z1| + |z3|)) of the true one.
//
// The margin, 64u·(r·(1 + 2t + 4h/r) + t·(|x1| + |x3|) + |z1| + |z3|), is at least twice the sum of
// both arcs' errors (and of the chord's) for every t <= 3/4, h <= r/4.
//
// The test h >= r is made on q against 4r² with a relative gap of 2^-30, far beyond the rounding
// of q, r² and hypot. Heights that are not numbers fail every comparison below and end in Unsure,
// and so do sizes at which the steps above could underflow or overflow.
#include <cmath>

namespace rg::kernel_detail {

enum class Touch { No, Yes, Unsure };

inline Touch QuickCircleTouch(double x1, double z1, double x2, double z2, double x3, double z3, double r) {
    const double dx = x3 - x1, dz = z3 - z1;
    const double q = dx * dx + dz * dz;
    const double rr = r * r;
    if (q > 4.0 * rr * (1.0 + 0x1p-30)) return Touch::Yes;
    if (!(q <= 0.25 * rr) || !(std::fabs(dz) <= 0.5 * dx) || !(x1 <= x2 && x2 <= x3)) return Touch::Unsure;
    if (!(q >= 0x1p-1000) || !(rr <= 0x1p1000)) return Touch::Unsure;  // keeps every step a normal number
    const double d = std::sqrt(q), rho = 0.5 * d / r, t = rho + std::fabs(dz) / dx;
    const double margin = 0x1p-47 * (r * (1.0 + 2.0 * t + 4.0 * rho) + t * (std::fabs(x1) + std::fabs(x3)) +
                                     std::fabs(z1) + std::fabs(z3));
    const double above = z2 - (z1 + dz * ((x2 - x1) / dx));
    if (above >= margin) return Touch::Yes;
    if (above < -(0.15 * q / r + margin)) return Touch::No;
    const double k = std::sqrt(rr - 0.25 * q);
    const double xc = 0.5 * (x1 + x3) - k * (dz / d), zc = 0.5 * (z1 + z3) + k * (dx / d);
    const double u = x2 - xc;
    const double beyond = z2 - (zc - std::sqrt(rr - u * u));
    if (beyond >= margin) return Touch::Yes;
    if (beyond < -margin) return Touch::No;
    return Touch::Unsure;
}

} // namespace rg::kernel_detail
