/*
 * Checks NiceStep, which turns a value range and a rounding table into a grid step, and
 * FirstGridLine, which places the first grid line for a start value and a step. The checks cover
 * exact cases from a table, refusals of ranges and steps that cannot be used, and a randomized
 * property over twenty-seven decades of range.
 */
#include "graphics/GridSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace rg {
namespace {

TEST(GridSteps, TableOfRangesGivesTheRoundedSteps) {
    // Each case pairs a range and a table with the step expected. The tables can round the same
    // range differently: a range of 2 gives 0.2 with AutoYGrid but 0.1 with AutoXGrid.
    struct Case { double range; NiceStepTable table; double step; };
    const Case cases[] = {
        {20.0, NiceStepTable::AutoYGrid, 2.0},   // -10 .. 10
        {6.0, NiceStepTable::AutoYGrid, 0.5},
        {6.0, NiceStepTable::AutoXGrid, 0.5},
        {6.0, NiceStepTable::RoundRange, 1.0},
        {11.9, NiceStepTable::RoundRange, 2.0},  // -3.7 .. 8.2
        {10.0, NiceStepTable::AutoYGrid, 0.5},   // f = 1
        {10.0, NiceStepTable::RoundRange, 1.0},
        {2.0, NiceStepTable::AutoYGrid, 0.2},    // f = 2
        {2.0, NiceStepTable::AutoXGrid, 0.1},
        {5.0, NiceStepTable::AutoYGrid, 0.5},    // f = 5
        {5.0, NiceStepTable::AutoXGrid, 0.2},
        {7.0, NiceStepTable::RoundRange, 1.0},   // f = 7
        {7.5, NiceStepTable::RoundRange, 2.0},
        {7.5, NiceStepTable::AutoXGrid, 1.0},
        {0.3, NiceStepTable::AutoYGrid, 0.05},
        {0.0004, NiceStepTable::AutoYGrid, 0.00005},
        {1000.0, NiceStepTable::AutoXGrid, 50.0},
        {3e9, NiceStepTable::AutoYGrid, 5e8},
    };
    for (const Case& c : cases) {
        double step = 0.0;
        ASSERT_TRUE(NiceStep(c.range, c.table, step)) << c.range;
        // The tolerance is scaled to the expected step, so steps as small as 0.00005 and as large
        // as 5e8 are held to the same relative precision.
        EXPECT_NEAR(step, c.step, c.step * 1e-12) << "range " << c.range << " table " << int(c.table);
    }
}

TEST(GridSteps, UnusableRangesGiveNoStep) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 1e-320 is a subnormal double and is refused like zero, negatives, NaN and infinities. The
    // 42.0 sentinel proves that a refusal leaves the output untouched.
    for (const double range : {0.0, -1.0, nan, inf, -inf, 1e-320}) {
        double step = 42.0;
        EXPECT_FALSE(NiceStep(range, NiceStepTable::AutoYGrid, step)) << range;
        EXPECT_EQ(step, 42.0);
    }
    double first = 7.0;
    EXPECT_FALSE(FirstGridLine(1.0, 0.0, first));
    EXPECT_FALSE(FirstGridLine(nan, 1.0, first));
    EXPECT_FALSE(FirstGridLine(1.0, -2.0, first));
    EXPECT_EQ(first, 7.0);
    // The first line is the start rounded down to a multiple of the step. With step 2, -3.7 gives
    // -4 and 3.7 gives 2. A zero or negative step, or a NaN start, is refused and leaves the
    // output unchanged.
    ASSERT_TRUE(FirstGridLine(-3.7, 2.0, first));
    EXPECT_EQ(first, -4.0);
    ASSERT_TRUE(FirstGridLine(3.7, 2.0, first));
    EXPECT_EQ(first, 2.0);
}

// Whatever the range, the step is 1, 2 or 5 times a power of ten and gives a readable number of
// lines (between 2 and 30).
TEST(GridSteps, RandomRangesGiveRoundStepsAndFewLines) {
    // The fixed seed makes the 20000 draws the same on every run.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> exponent(-12.0, 15.0);
    for (int i = 0; i < 20000; ++i) {
        // Drawing the exponent uniformly spreads the ranges evenly over each decade from 1e-12 to
        // 1e15.
        const double range = std::pow(10.0, exponent(rng));
        for (const NiceStepTable table : {NiceStepTable::RoundRange, NiceStepTable::AutoYGrid, NiceStepTable::AutoXGrid}) {
            double step = 0.0;
            ASSERT_TRUE(NiceStep(range, table, step));
            const double lines = range / step;
            EXPECT_GE(lines, 2.0) << range;
            EXPECT_LE(lines, 30.0) << range;
            // The 1e-9 nudge covers log10 of an exact power of ten coming out just below the
            // integer. For example, a step of 0.001 could yield floor -4 and a mantissa of 10,
            // which is why 10 is also accepted below.
            const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
            const bool round = std::fabs(mantissa - 1.0) < 1e-6 || std::fabs(mantissa - 2.0) < 1e-6 ||
                               std::fabs(mantissa - 5.0) < 1e-6 || std::fabs(mantissa - 10.0) < 1e-6;
            EXPECT_TRUE(round) << "range " << range << " step " << step;
        }
    }
}

} // namespace
} // namespace rg
