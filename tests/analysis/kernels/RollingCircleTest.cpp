#include "analysis/kernels/RollingCircle.h"

#include "KernelTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace rg {
namespace {

// The morphological closing of the sampled profile by a disc of radius r, straight from its
// definition: the lowest point at x_k of all discs that rest on the profile from above (each point a
// vertical ray downwards). As a function of the disc's centre the lower boundary at x_k is monotone
// between the centres where two points touch the disc or a point enters its footprint, so the
// minimum over those candidate centres is exact.
std::vector<double> BruteForceClosing(const std::vector<double>& z, double s, double r) {
    const int n = static_cast<int>(z.size());
    std::vector<double> candidates;
    for (int j = 0; j < n; ++j) {
        candidates.push_back(j * s);
        candidates.push_back(j * s - r);
        candidates.push_back(j * s + r);
    }
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b) {
            const double dx = (b - a) * s, dz = z[b] - z[a];
            const double d = std::hypot(dx, dz);
            if (d >= 2.0 * r) continue;
            const double mx = a * s + dx / 2, along = std::sqrt(r * r - d * d / 4);
            candidates.push_back(mx - along * dz / d);  // both intersections of the circles around a and b
            candidates.push_back(mx + along * dz / d);
        }
    auto resting = [&](double xc) {  // height of the centre of a disc resting on the profile
        double h = -std::numeric_limits<double>::infinity();
        for (int j = 0; j < n; ++j) {
            const double dx = j * s - xc;
            if (std::fabs(dx) <= r) h = std::max(h, z[j] + std::sqrt(r * r - dx * dx));
        }
        return h;
    };
    std::vector<double> e(n);
    for (int k = 0; k < n; ++k) {
        double best = std::numeric_limits<double>::infinity();
        for (double xc : candidates) {
            const double dx = k * s - xc;
            if (std::fabs(dx) > r) continue;
            best = std::min(best, resting(xc) - std::sqrt(r * r - dx * dx));
        }
        e[k] = best;
    }
    return e;
}

TEST(CircleTouchesPoint, Cases) {
    const double r = 5.0;
    EXPECT_TRUE(CircleTouchesPoint(0, 0, 5, -100, 10, 0, r));   // points 2r apart: never bridged
    // Centre (4, 3): the lower arc is at −2 below the chord's middle.
    EXPECT_FALSE(CircleTouchesPoint(0, 0, 4, -2.5, 8, 0, r));   // below the lower arc: bridged
    EXPECT_TRUE(CircleTouchesPoint(0, 0, 4, -1.5, 8, 0, r));    // inside the circle
    EXPECT_TRUE(CircleTouchesPoint(0, 0, 4, -2.0, 8, 0, r));    // on it
    EXPECT_TRUE(CircleTouchesPoint(0, 0, 4, 0, 8, 0, r));       // on the chord
    EXPECT_TRUE(CircleTouchesPoint(0, 0, 4, 50, 8, 0, r));      // far above the circle's top
}

struct EnvelopeCase {
    const char* name;
    std::vector<double> z;
    double spacing;
    double radius;
};

std::vector<EnvelopeCase> Cases() {
    std::vector<EnvelopeCase> cases;
    std::vector<double> line(40), vee(40), rough(90), spiky(90);
    for (int i = 0; i < 40; ++i) line[i] = 0.2 * i - 3.0;
    for (int i = 0; i < 40; ++i) vee[i] = i >= 18 && i <= 22 ? -2.0 * (3 - std::abs(i - 20)) : 0.0;
    const auto noise = test::RandomVector(90, 21u, 0.4);
    for (int i = 0; i < 90; ++i) rough[i] = noise[i] + 0.5 * std::sin(i / 9.0);
    spiky = rough;
    spiky[30] += 2.0;
    spiky[31] += 1.0;
    spiky[60] -= 3.0;
    spiky[61] += 2.5;
    cases.push_back({"tilted line", line, 1.0, 6.0});
    cases.push_back({"narrow V-groove", vee, 1.0, 6.0});
    cases.push_back({"rough profile", rough, 1.0, 8.0});
    cases.push_back({"rough profile, small disc", rough, 0.5, 2.0});
    cases.push_back({"spikes and a pit", spiky, 1.0, 8.0});
    return cases;
}

TEST(RollingCircleEnvelope, MatchesTheBruteForceClosing) {
    for (const auto& c : Cases()) {
        const int n = static_cast<int>(c.z.size());
        std::vector<double> e(n);
        ASSERT_TRUE(RollingCircleEnvelope(c.z.data(), e.data(), c.spacing, n, c.radius)) << c.name;
        const auto expected = BruteForceClosing(c.z, c.spacing, c.radius);
        for (int k = 0; k < n; ++k) {
            EXPECT_NEAR(expected[k], e[k], 1e-9) << c.name << " at " << k;
            EXPECT_GE(e[k], c.z[k] - 1e-12) << c.name << " at " << k;
        }
    }
}

TEST(RollingCircleEnvelope, LineIsItsOwnEnvelopeAndTheDiscBridgesANarrowGroove) {
    const auto cases = Cases();
    std::vector<double> e(40);
    ASSERT_TRUE(RollingCircleEnvelope(cases[0].z.data(), e.data(), 1.0, 40, 6.0));
    for (int k = 0; k < 40; ++k) EXPECT_NEAR(cases[0].z[k], e[k], 1e-12);
    ASSERT_TRUE(RollingCircleEnvelope(cases[1].z.data(), e.data(), 1.0, 40, 6.0));
    // The groove (bottom −6) is bridged by the disc resting on points 17 and 23: its lowest point
    // sags √(36 − 9) − 6 below the rim.
    EXPECT_NEAR(std::sqrt(27.0) - 6.0, e[20], 1e-12);
    EXPECT_DOUBLE_EQ(0.0, e[17]);
}

TEST(RollingCircleEnvelope, TallSpikeHoldsTheDiscUp) {
    // A spike far taller than the disc: the circle through its neighbours passes below its tip, and
    // the envelope must still touch the tip rather than pass under it.
    std::vector<double> z(30, 0.0), e(30);
    z[15] = 40.0;
    ASSERT_TRUE(RollingCircleEnvelope(z.data(), e.data(), 1.0, 30, 2.0));
    EXPECT_DOUBLE_EQ(40.0, e[15]);
    for (int k = 0; k < 30; ++k) EXPECT_GE(e[k], z[k]) << k;
}

TEST(RollingCircleEnvelope, OpeningIsTheMirroredClosing) {
    const auto z = Cases()[2].z;
    const int n = static_cast<int>(z.size());
    std::vector<double> neg(n), closingOfNeg(n), opening(n);
    for (int k = 0; k < n; ++k) neg[k] = -z[k];
    ASSERT_TRUE(RollingCircleEnvelope(neg.data(), closingOfNeg.data(), 1.0, n, 8.0));
    ASSERT_TRUE(RollingCircleOpeningEnvelope(z.data(), opening.data(), 1.0, n, 8.0));
    for (int k = 0; k < n; ++k) {
        EXPECT_DOUBLE_EQ(-closingOfNeg[k], opening[k]);
        EXPECT_LE(opening[k], z[k] + 1e-12);
    }
}

TEST(RollingCircleEnvelope, ShortAndInvalidInput) {
    std::vector<double> z{1.0, 2.0}, e(2, 0.0);
    EXPECT_TRUE(RollingCircleEnvelope(z.data(), e.data(), 1.0, 2, 5.0));
    EXPECT_EQ(z, e);
    EXPECT_FALSE(RollingCircleEnvelope(z.data(), e.data(), 1.0, 0, 5.0));
    EXPECT_FALSE(RollingCircleEnvelope(z.data(), e.data(), 1.0, 2, 0.0));
    EXPECT_FALSE(RollingCircleEnvelope(z.data(), e.data(), 0.0, 2, 5.0));
}

} // namespace
} // namespace rg
