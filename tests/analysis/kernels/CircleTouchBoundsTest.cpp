/*
 * Checks a fast circle-contact decision and the rolling-circle envelope against a slow reference
 * built only from CircleTouchesPoint. QuickCircleTouch answers Yes, No or Unsure. Check counts
 * every call in a Tally and, whenever the answer is not Unsure, asserts that it equals the literal
 * test. CheckAround feeds Check heights packed a few ulps and a few rounding scales around the
 * chord and the literal arc, where a quick bound is most likely to go wrong. LiteralEnvelope
 * replays the contact search with the literal test at every step, and the last test requires
 * RollingCircleEnvelope to match it bit for bit.
 */
#include "analysis/kernels/CircleTouchBounds.h"
#include "analysis/kernels/RollingCircle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace rg {
namespace {

using kernel_detail::QuickCircleTouch;
using kernel_detail::Touch;

// The lower arc at x2 exactly as CircleTouchesPoint computes it (centre above the chord).
double LiteralArc(double x1, double z1, double x2, double x3, double z3, double r) {
    // h is half the chord length, and the centre lies at distance r from the first point, turned
    // by acos(h/r) from the chord direction; callers only reach this with h < r.
    const double h = 0.5 * std::hypot(x3 - x1, z3 - z1);
    const double phi = std::atan((z3 - z1) / (x3 - x1)) + std::acos(h / r);
    const double xc = x1 + r * std::cos(phi), zc = z1 + r * std::sin(phi);
    const double dx = xc - x2;
    // Clamping the radicand at zero makes a point farther than r from the centre horizontally
    // return the centre height instead of NaN.
    return zc - std::sqrt(std::max(0.0, r * r - dx * dx));
}

// The envelope as it was built with CircleTouchesPoint for every decision: the oracle.
std::vector<double> LiteralEnvelope(const std::vector<double>& z, double s, double r) {
    const int n = static_cast<int>(z.size());
    std::vector<double> e(z);
    if (n < 3) return e;
    // A stack of confirmed contact indices, with size as its depth.
    std::vector<int> contacts(n + 1);
    int size = 0;
    auto x = [s](int k) { return k * s; };
    // d is the last contact, c the candidate and i the next point; each step asks whether c
    // touches the circle through d and i.
    int d = 0, c = 1, i = 2;
    for (;;) {
        // If c touches, d is confirmed and the window then slides on by one point.
        if (CircleTouchesPoint(x(d), z[d], x(c), z[c], x(i), z[i], r)) {
            contacts[size++] = d;
        } else if (d != 0 && size > 0) {
            // Backtrack: d becomes the candidate again, the previous contact becomes the anchor,
            // and continue retests against the same i without advancing.
            c = d;
            d = contacts[--size];
            continue;
        } else {
            // With nothing to backtrack to, point 0 becomes the anchor of the next window.
            c = 0;
        }
        // The search ends once i is the last point.
        if (i + 1 >= n) break;
        d = c;
        c = i;
        ++i;
    }
    if (size > 0) {
        const int last = contacts[size - 1];
        // The last point is always a contact; the pending candidate c joins it only if it touches
        // the circle from the last contact to the end.
        if (c != last && CircleTouchesPoint(x(last), z[last], x(c), z[c], x(n - 1), z[n - 1], r)) contacts[size++] = c;
        contacts[size++] = n - 1;
    } else {
        // With no contact found, a single arc spans the whole profile.
        contacts[size++] = 0;
        contacts[size++] = n - 1;
    }
    for (int k = 0; k + 1 < size; ++k) {
        const int a = contacts[k], b = contacts[k + 1];
        // Neighbouring contacts have no point between them to raise.
        if (b - a < 2) continue;
        // A chord of at least one diameter gets no arc, so its points keep their own heights.
        if (0.5 * std::hypot(x(b) - x(a), z[b] - z[a]) >= r) continue;
        // The max keeps any point that already lies above the arc.
        for (int j = a + 1; j < b; ++j) e[j] = std::max(z[j], LiteralArc(x(a), z[a], x(j), x(b), z[b], r));
    }
    return e;
}

// This compares bit patterns, so 0.0 and −0.0 count as different.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Tally {
    long decided = 0, total = 0;
};

// Every quick decision must be the literal one.
void Check(double x1, double z1, double x2, double z2, double x3, double z3, double r, Tally& tally) {
    const Touch quick = QuickCircleTouch(x1, z1, x2, z2, x3, z3, r);
    ++tally.total;
    // Unsure is never wrong; it only counts towards the total.
    if (quick == Touch::Unsure) return;
    ++tally.decided;
    ASSERT_EQ(CircleTouchesPoint(x1, z1, x2, z2, x3, z3, r), quick == Touch::Yes)
        << std::hexfloat << "x " << x1 << " " << x2 << " " << x3 << " z " << z1 << " " << z2 << " " << z3
        << " r " << r;
}

// Heights around the literal arc and the chord at x2: a few ulps off each, and off the chord by
// multiples of the rounding scale, where a margin too thin would show.
void CheckAround(double x1, double z1, double x2, double x3, double z3, double r, Tally& tally) {
    const double chord = z1 + (z3 - z1) * ((x2 - x1) / (x3 - x1));
    // Roughly the rounding error of sums of these magnitudes: with r = 250, x1 = 0, x3 = 1 and z1
    // = z3 = 0, scale = 251·2⁻⁵² ≈ 5.6e-14.
    const double scale = 0x1p-52 * (r + std::fabs(x1) + std::fabs(x3) + std::fabs(z1) + std::fabs(z3));
    std::vector<double> heights;
    // The second base is the literal arc only when the chord is shorter than the diameter;
    // otherwise the chord is used twice.
    for (double base : {chord, 0.5 * std::hypot(x3 - x1, z3 - z1) < r ? LiteralArc(x1, z1, x2, x3, z3, r) : chord}) {
        double up = base, down = base;
        // Eight steps each way; the first pass pushes the base itself twice.
        for (int k = 0; k < 8; ++k) {
            heights.push_back(up);
            heights.push_back(down);
            up = std::nextafter(up, std::numeric_limits<double>::infinity());
            down = std::nextafter(down, -std::numeric_limits<double>::infinity());
        }
        for (double f : {0.5, 1.0, 2.0, 8.0, 31.0, 32.0, 33.0, 64.0, 127.0, 128.0, 129.0, 1e3, 1e6})
            for (double sign : {-1.0, 1.0}) heights.push_back(base + sign * f * scale);
    }
    for (double z2 : heights) Check(x1, z1, x2, z2, x3, z3, r, tally);
}

TEST(QuickCircleTouch, AgreesWithTheLiteralTestOnRandomAndAdversarialTriples) {
    // A fixed seed makes any failing triple repeatable.
    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double radii[] = {0.5, 250.0, 1000.0, 2500.0, 5e6, 1e12};
    const double spacings[] = {0.1, 0.5, 1.0, 1.0 / 3.0};
    Tally tally, plain;
    for (int t = 0; t < 200000 && !HasFatalFailure(); ++t) {
        // The radius changes every trial and the spacing every six trials, giving 24 pairings.
        const double r = radii[t % 6], s = spacings[(t / 6) % 4];
        // Indices up to 750000 put the points far from the origin, where ulps are coarse.
        const int k1 = static_cast<int>(unit(gen) * 750000.0);
        // Neighbours mostly, long chords sometimes, up to the full diameter and beyond.
        const double longest = std::min(2.2 * r / s, 700000.0);
        // Every fifth trial draws a span up to longest; the others draw spans of 2 to 7.
        const int span = 2 + static_cast<int>(unit(gen) * (t % 5 == 0 ? longest : 6.0));
        // k2 lies in [k1+1, k3−1], so the middle point is always strictly inside.
        const int k2 = k1 + 1 + static_cast<int>(unit(gen) * (span - 1));
        const int k3 = k1 + span;
        const double x1 = k1 * s, x2 = k2 * s, x3 = k3 * s;
        const double slope = (t % 7 == 0 ? 3.0 : 0.6) * (unit(gen) - 0.5);
        const double z1 = 3.0 * (unit(gen) - 0.5);
        const double z3 = t % 11 == 0 ? z1 : z1 + slope * (x3 - x1);  // equal heights now and then
        // Every third trial puts z2 within 5e-7 of z1, near a flat chord.
        const double z2 = t % 3 == 0 ? z1 + (unit(gen) - 0.5) * 1e-6 : z1 + 2.0 * (unit(gen) - 0.5) * (x3 - x1);
        // Random triples go to plain and the dense edge cases to tally, so the two ratios below
        // are measured separately.
        Check(x1, z1, x2, z2, x3, z3, r, plain);
        CheckAround(x1, z1, x2, x3, z3, r, tally);
    }
    // Flat stretches, far along a long profile, with radii from tiny to huge.
    for (double r : {0.05, 250.0, 5e6, 1e15})
        for (int k1 : {0, 1, 749990})
            for (int span : {2, 3, 10, 1000}) {
                const double s = 0.1;
                for (int j = 1; j < std::min(span, 12); ++j) {
                    Check(k1 * s, 1.0, (k1 + j) * s, 1.0, (k1 + span) * s, 1.0, r, tally);
                    CheckAround(k1 * s, 1.0, (k1 + j) * s, (k1 + span) * s, 1.0, r, tally);
                    CheckAround(k1 * s, 0.0, (k1 + j) * s, (k1 + span) * s, 0.0, r, tally);
                }
            }
    // The sagitta bound: points just under the deepest lower arc a quick No may claim.
    for (double r : {1.0, 250.0, 2500.0})
        for (double m : {0.0, 0.25, -0.5, 0.5})
            for (double chord : {0.1, 0.3, 0.5}) {
                // x3 is set so that the chord length hypot(x3, m·x3) equals chord·r.
                const double x3 = chord * r / std::sqrt(1.0 + m * m), z3 = m * x3;
                for (int j = 1; j < 64; ++j) CheckAround(0.0, 0.0, x3 * j / 64.0, x3, z3, r, tally);
            }
    // The quick answer must be the common one away from the edge cases, and must occur among them.
    EXPECT_GT(plain.decided, plain.total * 3 / 4) << plain.decided << " of " << plain.total;
    EXPECT_GT(tally.decided, tally.total / 10) << tally.decided << " of " << tally.total;
}

TEST(QuickCircleTouch, NonNumbersAndOddInputsAreLeftToTheLiteralTest) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // A NaN anywhere must give Unsure.
    EXPECT_EQ(Touch::Unsure, QuickCircleTouch(0, 0, 1, nan, 2, 0, 10));
    EXPECT_EQ(Touch::Unsure, QuickCircleTouch(0, nan, 1, 0, 2, 0, 10));
    EXPECT_EQ(Touch::Unsure, QuickCircleTouch(0, 0, 1, 0, 2, 0, nan));
    // x2 = 3 lies beyond x3 = 2.
    EXPECT_EQ(Touch::Unsure, QuickCircleTouch(0, 0, 3, 0, 2, 0, 10));  // middle point outside the chord
    Tally tally;
    // Sizes near the ends of the double range.
    for (double scale : {1e-160, 1e-150, 1e150, 1e160})
        for (double r : {0.3, 3.0, 3e3}) {
            const double s = scale, rad = r * scale;
            // Every length is scaled together, so the geometry stays the same while magnitudes
            // near the ends of the double range are tested.
            for (double z2 : {-1e-3, -1e-9, 0.0, 1e-12, 1e-6}) Check(0, 0, s, z2 * scale, 2 * s, 1e-3 * s, rad, tally);
            CheckAround(10 * s, 0, 11 * s, 12 * s, 1e-4 * s, rad, tally);
        }
    for (double z2 : {inf, -inf, 0.0})
        for (double z3 : {inf, -inf, 0.0}) Check(0, 0, 1, z2, 2, z3, 10, tally);
    EXPECT_FALSE(HasFailure());
}

// A deterministic profile: a trend, three sines, optional noise and narrow dips 1.5 deep wherever
// fmod(x, 0.53) < 0.004.
std::vector<double> RealisticProfile(int n, double s, std::uint64_t seed, double noise) {
    std::vector<double> z(n);
    std::uint64_t state = seed;
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < n; ++i) {
        // A linear congruential step; u is taken from the high bits of the state.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double u = static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5;
        const double x = i * s * 0.001;
        z[i] = 0.01 * x + 3.0 * std::sin(2 * pi * x / 2.5) + 0.8 * std::sin(2 * pi * x / 0.07) +
               0.2 * std::sin(2 * pi * x / 0.011) + noise * u - (std::fmod(x, 0.53) < 0.004 ? 1.5 : 0.0);
        z[i] = std::round(z[i] * 1e6) / 1e6;  // six decimals, as read from a file
    }
    return z;
}

TEST(RollingCircleEnvelope, BitForBitTheLiteralEnvelope) {
    struct Case {
        std::vector<double> z;
        double s, r;
    };
    std::vector<Case> cases;
    const auto rough = RealisticProfile(60000, 0.1, 42, 0.1);
    const auto smooth = RealisticProfile(60000, 0.1, 5, 0.0);
    for (double r : {250.0, 2500.0, 5e6}) {
        cases.push_back({rough, 0.1, r});
        cases.push_back({smooth, 0.1, r});
    }
    // A long profile of 750000 points at the largest radius.
    cases.push_back({RealisticProfile(750000, 0.1, 42, 0.0), 0.1, 5e6});  // the job's waviness scale
    cases.push_back({std::vector<double>(5000, 2.0), 0.1, 250.0});       // flat
    std::vector<double> steps(5000), random(5000);
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int i = 0; i < 5000; ++i) {
        // Blocks of 100 points alternate between 0 and 1.
        steps[i] = (i / 100) % 2 ? 1.0 : 0.0;
        random[i] = unit(gen);
    }
    cases.push_back({steps, 0.1, 2.0});
    cases.push_back({random, 1.0, 3.0});
    cases.push_back({random, 0.01, 1e9});
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const Case& k = cases[c];
        const int n = static_cast<int>(k.z.size());
        std::vector<double> e(n);
        ASSERT_TRUE(RollingCircleEnvelope(k.z.data(), e.data(), k.s, n, k.r)) << c;
        const auto expected = LiteralEnvelope(k.z, k.s, k.r);
        int differing = 0;
        // Counts the points whose bits differ from the oracle's.
        for (int i = 0; i < n; ++i) differing += SameBits(expected[i], e[i]) ? 0 : 1;
        EXPECT_EQ(0, differing) << "case " << c;
    }
}

} // namespace
} // namespace rg
