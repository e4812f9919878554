// Percentage pairs the Htp pages and the valley settings hand back.
#include "dialogs/rules/PercentageRules.h"

#include <gtest/gtest.h>

namespace rg {
namespace {

struct Pair {
    double upper, lower;
    double upperAfter, lowerAfter;
};

TEST(HtpPercentages, ALargerUpperIsSwappedAndEqualOnesOnlyLoseTenOffTheLower) {
    const Pair cases[] = {
        {60, 50, 50, 60},
        {50, 50, 50, 40},  // no swap after the reduction: this row's Htp is negative
        {5, 5, 5, -5},     // no range is imposed either
        {0, 0, 0, -10},
        {100, 100, 100, 90},
        {30, 70, 30, 70},
        {150, -20, -20, 150},
    };
    for (const Pair& c : cases) {
        double upper = c.upper, lower = c.lower;
        NormaliseHtpPercentages(upper, lower);
        EXPECT_DOUBLE_EQ(upper, c.upperAfter) << c.upper << " " << c.lower;
        EXPECT_DOUBLE_EQ(lower, c.lowerAfter) << c.upper << " " << c.lower;
    }
}

TEST(ValleyPercents, TheRulesAreJudgedOnTheValuesAsEntered) {
    const Pair cases[] = {
        {90, 20, 90, 20},
        {50, 50, 50, 49},
        {0, 0, 90, 10},
        {100, 100, 90, 10},
        {20, 30, 20, 20},  // pulled down to 20; the rule for equal values does not follow
        {0, 30, 0, 0},
        {100, 0, 100, 0},
    };
    for (const Pair& c : cases) {
        double upper = c.upper, lower = c.lower;
        NormaliseValleyPercents(upper, lower);
        EXPECT_DOUBLE_EQ(upper, c.upperAfter) << c.upper << " " << c.lower;
        EXPECT_DOUBLE_EQ(lower, c.lowerAfter) << c.upper << " " << c.lower;
    }
}

} // namespace
} // namespace rg
