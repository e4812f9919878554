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
// one ulp, counted here as 4u). With h <= r/4 and m <= 1/2: the chord angle is off by <= 3.5u, the
// half-angle acos(h/r) by <= 7.4u, their sum by <= 13u (+ rounding), so cos and sin of it are off
// by <= 20u; the centre is off by <= u·(22r + |x1|) across and u·(22r + |z1|) up. The centre lies
// within (h/r + m)·r <= 0.75r of every x in [x1, x3] horizontally, so the arc's slope there is
// below 1.2 and r² - dx² >= 0.42r²: the lower arc comes out within u·(55r + 2|z1| + 1.2|x1|) of
// the true one. The chord height here is within 7u·(|z1| + |z3|). A margin of 128u times
// r + |x1| + |x3| + |z1| + |z3| covers both sums twice over.
//
// Between the chord and that depth the arc itself is needed. Its centre is also the chord's
// midpoint moved sqrt(r² - h²) along the chord's normal: from square roots only, that arc comes out
// within u·(22r + 3|z1| + 3|z3| + 2.4|x1| + 2.4|x3|) of the true one (the centre within
// u·(4.7r + 2|x|) across and u·(9.3r + 2|z|) up, the rest as above). Against the exact routine's
// error this asks for 77u·r and less for the rest: a margin of 512u times the same sum is used.
//
// The test h >= r is made on q against 4r² with a relative gap of 2^-30, far beyond the rounding
// of q, r² and hypot. Heights that are not numbers fail every comparison below and end in Unsure.
#include <cmath>

namespace rg::kernel_detail {

enum class Touch { No, Yes, Unsure };

inline Touch QuickCircleTouch(double x1, double z1, double x2, double z2, double x3, double z3, double r) {
    const double dx = x3 - x1, dz = z3 - z1;
    const double q = dx * dx + dz * dz;
    const double rr = r * r;
    if (q > 4.0 * rr * (1.0 + 0x1p-30)) return Touch::Yes;
    if (!(q <= 0.25 * rr) || !(std::fabs(dz) <= 0.5 * dx) || !(x1 <= x2 && x2 <= x3)) return Touch::Unsure;
    const double margin = 0x1p-46 * (r + std::fabs(x1) + std::fabs(x3) + std::fabs(z1) + std::fabs(z3));
    const double above = z2 - (z1 + dz * ((x2 - x1) / dx));
    if (above >= margin) return Touch::Yes;
    if (above < -(0.15 * q / r + margin)) return Touch::No;
    const double d = std::sqrt(q), k = std::sqrt(rr - 0.25 * q);
    const double xc = 0.5 * (x1 + x3) - k * (dz / d), zc = 0.5 * (z1 + z3) + k * (dx / d);
    const double u = x2 - xc;
    const double beyond = z2 - (zc - std::sqrt(rr - u * u));
    if (beyond >= 4.0 * margin) return Touch::Yes;
    if (beyond < -4.0 * margin) return Touch::No;
    return Touch::Unsure;
}

} // namespace rg::kernel_detail
