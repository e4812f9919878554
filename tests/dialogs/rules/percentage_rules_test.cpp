// Percentage pairs the Htp pages and the valley settings hand back.
#include "dialogs/rules/PercentageRules.h"

#include <gtest/gtest.h>

namespace rg {
namespace {

struct Pair {
    double upper, lower;
    double upperAfter, lowerAfter;
};

TEST(HtpPercentages, TheUpperBecomesTheSmallerRatioAndEqualOnesNeverGiveANegativeHeight) {
    const Pair cases[] = {
        {60, 50, 50, 60},
        {50, 50, 40, 50},  // the band of 10 % ending at 50 %
        {5, 5, 0, 5},
        {0, 0, 0, 0},
        {100, 100, 90, 100},
        {30, 70, 30, 70},
    };
    for (const Pair& c : cases) {
        double upper = c.upper, lower = c.lower;
        NormaliseHtpPercentages(upper, lower);
        EXPECT_DOUBLE_EQ(upper, c.upperAfter) << c.upper << " " << c.lower;
        EXPECT_DOUBLE_EQ(lower, c.lowerAfter) << c.upper << " " << c.lower;
        EXPECT_LE(upper, lower);  // heights fall with the ratio: Htp >= 0
    }
}

TEST(ValleyPercents, TheValleyRegionKeepsAWidth) {
    const Pair cases[] = {
        {90, 20, 90, 20},
        {50, 50, 50, 49},
        {0, 0, 90, 10},
        {100, 100, 90, 10},
        {20, 30, 20, 19},  // pulled down to 20, then parted
        {100, 0, 100, 0},
    };
    for (const Pair& c : cases) {
        double upper = c.upper, lower = c.lower;
        NormaliseValleyPercents(upper, lower);
        EXPECT_DOUBLE_EQ(upper, c.upperAfter) << c.upper << " " << c.lower;
        EXPECT_DOUBLE_EQ(lower, c.lowerAfter) << c.upper << " " << c.lower;
        EXPECT_NE(upper, lower);
    }
}

} // namespace
} // namespace rg
