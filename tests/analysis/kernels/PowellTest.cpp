/*
 * Tests the one-dimensional line search and Powell's minimizer on a parabola, a coupled quadratic
 * bowl, the Rosenbrock valley, an objective undefined in part of its domain, and objectives that
 * fall without bound. ScriptedHost records what the minimizer shows: progress windows opened,
 * messages said, and whether a cancel after a set number of pumps or an unattended run was asked
 * for. Each test checks these records alongside the returned point. PowellMinimize returns 1 when
 * it converges, and 0 when it is cancelled, undefined at the start, or stopped at the iteration
 * limit.
 */
#include "analysis/kernels/Powell.h"

#include "platform/core/ScriptedHost.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace rg {
namespace {

// Minimum 0 at (1, 1), reached along a narrow curved valley where p1 ≈ p0², which slows any search
// along the axes.
double Rosenbrock(const double* p) {
    const double a = 1.0 - p[0], b = p[1] - p[0] * p[0];
    return a * a + 100.0 * b * b;
}

TEST(LineSearch, BracketsAndFindsTheMinimumOfAParabola) {
    const LineFunction f = [](double x) { return (x - 3.7) * (x - 3.7) + 2.0; };
    // Only x1 and x2 are inputs; BracketMinimum overwrites x3 and all three values so that f2, at
    // x2, lies below both ends.
    double x1 = 0.0, x2 = 1.0, x3 = 0.0, f1 = 0, f2 = 0, f3 = 0;
    ASSERT_TRUE(BracketMinimum(x1, x2, x3, f1, f2, f3, f));
    EXPECT_LE(f2, f1);
    EXPECT_LE(f2, f3);
    EXPECT_LT(std::min(x1, x3), 3.7);
    EXPECT_GT(std::max(x1, x3), 3.7);
    double xmin = 0.0;
    bool limit = true;
    // BrentMinimize returns the minimum value, 2.0 at x = 3.7; limit starts true so that the
    // expectation below shows the call clears it.
    EXPECT_NEAR(2.0, BrentMinimize(x1, x2, x3, f2, f, 1e-8, xmin, limit), 1e-12);
    EXPECT_NEAR(3.7, xmin, 1e-6);
    EXPECT_FALSE(limit);
}

TEST(LineSearch, UnboundedDescentIsNotBracketed) {
    // −x has no minimum, so bracketing must fail, yet the outer point it gave up on must still be
    // a finite number.
    const LineFunction f = [](double x) { return -x; };
    double x1 = 0.0, x2 = 1.0, x3 = 0.0, f1 = 0, f2 = 0, f3 = 0;
    EXPECT_FALSE(BracketMinimum(x1, x2, x3, f1, f2, f3, f));
    EXPECT_TRUE(std::isfinite(x3));
}

TEST(Powell, QuadraticBowlConvergesInAFewIterations) {
    int evaluations = 0;
    // The a·b term couples the axes, so searching along the plain steps is not enough; the minimum
    // is at a = b = 0, that is (1.5, −0.5), and the evaluation count bounds the cost.
    const Objective bowl = [&](const double* p) {
        ++evaluations;
        const double a = p[0] - 1.5, b = p[1] + 0.5;
        return 3.0 * a * a + 2.0 * b * b + a * b;
    };
    double p[2] = {0.0, 0.0};
    const double steps[2] = {1.0, 1.0};
    ScriptedHost host;
    EXPECT_EQ(1, PowellMinimize("Fitting", bowl, p, steps, 2, 1e-10, &host));
    EXPECT_NEAR(1.5, p[0], 1e-5);
    EXPECT_NEAR(-0.5, p[1], 1e-5);
    EXPECT_EQ(1, host.progressWindowsOpened);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_LT(evaluations, 300);
}

TEST(Powell, RosenbrockReachesItsValley) {
    double p[2] = {-1.2, 1.0};
    const double steps[2] = {0.5, 0.5};
    int iterations = 0;
    double minimum = 0.0;
    // Row-wise initial search directions, here the same 0.5 axis steps as below; PowellIterate
    // updates p, the directions, the iteration count and the minimum, and is run here without a
    // host.
    double directions[4] = {0.5, 0.0, 0.0, 0.5};
    EXPECT_EQ(1, PowellIterate("Fitting", p, directions, 2, 1e-12, iterations, minimum, Rosenbrock));
    EXPECT_NEAR(1.0, p[0], 1e-3);
    EXPECT_NEAR(1.0, p[1], 2e-3);
    EXPECT_LT(minimum, 1e-6);
    EXPECT_LT(iterations, 200);
    double q[2] = {-1.2, 1.0};
    // PowellMinimize starts its own directions from the steps and must reach the same valley.
    EXPECT_EQ(1, PowellMinimize("Fitting", Rosenbrock, q, steps, 2, 1e-12));
    EXPECT_NEAR(1.0, q[0], 1e-3);
}

TEST(Powell, CancelReturnsZeroAtTheLastAcceptedPoint) {
    int evaluations = 0;
    double lastValue = 0.0;
    const Objective counted = [&](const double* p) {
        ++evaluations;
        return lastValue = Rosenbrock(p);
    };
    for (int pumps : {1, 2, 5}) {
        double p[2] = {-1.2, 1.0};
        const double steps[2] = {0.5, 0.5};
        ScriptedHost host;
        // Each run is cancelled at a different pump, so the cancel lands at a different stage of
        // the search.
        host.cancelProgressAfterPumps = pumps;
        evaluations = 0;
        EXPECT_EQ(0, PowellMinimize("Fitting", counted, p, steps, 2, 1e-12, &host)) << pumps;
        EXPECT_EQ(1, host.progressWindowsOpened);
        EXPECT_TRUE(host.messages.empty());
        // Never worse than the start, and no further evaluations after the cancel.
        EXPECT_LE(Rosenbrock(p), Rosenbrock(std::array<double, 2>{-1.2, 1.0}.data()));
        if (pumps == 1) {
            EXPECT_EQ(1, evaluations);  // only the start value: cancelled before the first line search
            // Exact comparison: a cancel before any line search leaves the start point untouched.
            EXPECT_EQ(-1.2, p[0]);
        }
    }
}

TEST(Powell, NaNRegionIsAvoided) {
    // Undefined beyond x = 2.5 (like a sag outside an asphere's aperture).
    const Objective partial = [](const double* p) {
        // The true minimum (2, 1) is inside the defined region, so line searches that overshoot
        // past 2.5 must treat NaN as not better and fall back.
        if (p[0] > 2.5) return std::numeric_limits<double>::quiet_NaN();
        const double a = p[0] - 2.0, b = p[1] - 1.0;
        return a * a + b * b;
    };
    double p[2] = {0.0, 0.0};
    const double steps[2] = {1.0, 1.0};
    ScriptedHost host;
    EXPECT_EQ(1, PowellMinimize("Fitting", partial, p, steps, 2, 1e-10, &host));
    EXPECT_NEAR(2.0, p[0], 1e-4);
    EXPECT_NEAR(1.0, p[1], 1e-4);
    EXPECT_TRUE(host.messages.empty());
}

TEST(Powell, ObjectiveUndefinedAtTheStartFailsAtOnce) {
    int evaluations = 0;
    const Objective nan = [&](const double*) {
        ++evaluations;
        return std::numeric_limits<double>::quiet_NaN();
    };
    double p[2] = {0.5, 0.5};
    const double steps[2] = {1.0, 1.0};
    ScriptedHost host;
    // An undefined start value ends the run after that one evaluation, with p unchanged, although
    // the progress window has already opened.
    EXPECT_EQ(0, PowellMinimize("Fitting", nan, p, steps, 2, 1e-10, &host));
    EXPECT_EQ(1, evaluations);
    EXPECT_EQ(0.5, p[0]);
    EXPECT_EQ(1, host.progressWindowsOpened);
}

TEST(Powell, UnboundedObjectiveStopsAtTheIterationLimitWithOneMessage) {
    // Linear, so every line search can go on falling; the run ends at the iteration limit and
    // returns 0 with the point still finite.
    const Objective falling = [](const double* p) { return -p[0] - 0.5 * p[1]; };
    double p[2] = {0.0, 0.0};
    const double steps[2] = {1.0, 1.0};
    ScriptedHost host;
    EXPECT_EQ(0, PowellMinimize("Fitting", falling, p, steps, 2, 1e-10, &host));
    EXPECT_TRUE(host.Said("Too many interations."));
    EXPECT_LE(host.messages.size(), 2u);  // the limit, and at most one Brent message
    EXPECT_TRUE(std::isfinite(p[0]));
}

TEST(Powell, UnattendedRunsShowNoMessage) {
    const Objective falling = [](const double* p) { return -p[0]; };
    double p[1] = {0.0};
    const double steps[1] = {1.0};
    ScriptedHost host;
    // With the unattended predicate true, even a failing run opens no progress window and says no
    // message.
    host.SetUnattendedPredicate([] { return true; });
    EXPECT_EQ(0, PowellMinimize("Fitting", falling, p, steps, 1, 1e-10, &host));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(0, host.progressWindowsOpened);
}

} // namespace
} // namespace rg
