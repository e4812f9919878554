// The filter dialog's texts and enabling: the bandwidth over every pair of the two cutoff series
// (the ISO 3274 pairs read 30, 100 and 300 : 1), the exact button texts, and the discard rule of a
// filter type click.
#include "dialogs/rules/FilterCutoffRules.h"

#include "interfaces/CommandDialogs.h"

#include <gtest/gtest.h>

namespace rg {
namespace {

// Tests the filter dialog's text and enabling rules using plain series indices. The checks cover
// BandwidthText over every pair of the λs and λc series, the button texts of both series in metric
// and inch, which fields each filter type enables, and how choosing a filter type resets the
// discard choice. λs index 0 is None, and kLsUserIndex and kLcUserIndex stand for user-selected
// values.
TEST(FilterBandwidth, EverySeriesPairNoneAndUserValues) {
    // Rows λs 0.25, 0.8, 2.5, 8, 25, 80 µm; columns λc 0.008 … 25 mm.
    const char* const expected[6][8] = {
        {"30 : 1", "100 : 1", "300 : 1", "1000 : 1", "3000 : 1", "10000 : 1", "30000 : 1", "100000 : 1"},
        {"10 : 1", "30 : 1", "100 : 1", "300 : 1", "1000 : 1", "3000 : 1", "10000 : 1", "30000 : 1"},
        {"3 : 1", "10 : 1", "30 : 1", "100 : 1", "300 : 1", "1000 : 1", "3000 : 1", "10000 : 1"},
        {"1 : 1", "3 : 1", "10 : 1", "30 : 1", "100 : 1", "300 : 1", "1000 : 1", "3000 : 1"},
        {"Zero", "1 : 1", "3 : 1", "10 : 1", "30 : 1", "100 : 1", "300 : 1", "1000 : 1"},
        {"Zero", "Zero", "1 : 1", "3 : 1", "10 : 1", "30 : 1", "100 : 1", "300 : 1"},
    };
    // The text is the ratio λc/λs written in the series' own figures. 0.25 µm against 0.008 mm (8
    // µm) is 32 and reads 30 : 1, equal cutoffs read 1 : 1, and a λc below λs reads Zero.
    for (int ls = 1; ls <= 6; ++ls)
        for (int lc = 0; lc <= 7; ++lc) EXPECT_EQ(BandwidthText(ls, lc), expected[ls - 1][lc]) << ls << " " << lc;
    // λs None gives Open-ended for every λc, the user index included.
    for (int lc = 0; lc <= kLcUserIndex; ++lc) EXPECT_EQ(BandwidthText(0, lc), "Open-ended") << lc;
    EXPECT_EQ(BandwidthText(kLsUserIndex, 3), "User-selected");
    EXPECT_EQ(BandwidthText(3, kLcUserIndex), "User-selected");
    // A negative index on either side gives an empty text.
    EXPECT_EQ(BandwidthText(-1, 3), "");
    EXPECT_EQ(BandwidthText(3, -1), "");
}

TEST(FilterButtons, TextsLineUpTheValuesAndLeaveTheUserEntriesEmpty) {
    struct Case {
        bool ls;
        int index;
        bool metric;
        const char* text;
    } cases[] = {
        {true, 0, true, "     None"},   {true, 0, false, "     None"},  {true, 1, true, "  0.25    µm"},
        {true, 3, true, "  2.50    µm"}, {true, 6, true, " 80.00    µm"}, {true, 1, false, "   10 µin"},
        {true, 6, false, " 3000 µin"},   {true, 7, true, ""},             {false, 0, true, " 0.0080   mm"},
        {false, 4, true, " 0.8000   mm"}, {false, 7, true, "25.000   mm"}, {false, 0, false, "0.0003 in"},
        {false, 7, false, "1.0000 in"},   {false, 8, true, ""},           {false, -1, true, ""},
    };
    // Values are padded so they line up. Metric λs has two decimals and µm, inch λs has whole µin,
    // and λc has four decimals. The user indices (7 for λs, 8 for λc) and -1 give empty texts.
    for (const Case& c : cases)
        EXPECT_EQ(c.ls ? LsButtonText(c.index, c.metric) : LcButtonText(c.index, c.metric), c.text)
            << c.ls << " " << c.index << " " << c.metric;
    EXPECT_STREQ(LsUnitText(false), "µin");
    EXPECT_STREQ(LcUnitText(false), "in");
}

TEST(FilterEnabling, TensionHalfCutoffAndTheUserFields) {
    struct Case {
        int type, discard, ls, lc;
        bool tension, half, length, userLs, userLc;
    } cases[] = {
        {0, 0, 3, 4, false, true, false, false, false},
        {1, 3, 7, 4, true, true, true, true, false},
        {2, 1, 0, 8, false, false, false, false, true},
        {3, 2, 7, 8, true, true, false, true, true},
    };
    for (const Case& c : cases) {
        // Inputs are filter type, discard choice, λs index and λc index. Spline tension is on for
        // types 1 and 3, and the discard length only for type 1 with discard 3. Each user field is
        // enabled only when its series sits at the user index.
        const FilterCutoffEnabling e = FilterCutoffEnablingFor(c.type, c.discard, c.ls, c.lc);
        EXPECT_EQ(e.splineTension, c.tension) << c.type;
        EXPECT_EQ(e.halfCutoff, c.half) << c.type;
        EXPECT_EQ(e.discardLength, c.length) << c.type;
        EXPECT_EQ(e.userLs, c.userLs) << c.type;
        EXPECT_EQ(e.userLc, c.userLc) << c.type;
    }
}

TEST(FilterEnabling, GaussianAndValleySuppressionDropTheHalfCutoffDiscard) {
    // Types 0 and 2 turn discard choice 1 into 0, types 1 and 3 keep it, and choice 3 survives
    // type 0.
    EXPECT_EQ(DiscardChoiceAfterFilterType(0, 1), 0);
    EXPECT_EQ(DiscardChoiceAfterFilterType(2, 1), 0);
    EXPECT_EQ(DiscardChoiceAfterFilterType(1, 1), 1);
    EXPECT_EQ(DiscardChoiceAfterFilterType(3, 1), 1);
    EXPECT_EQ(DiscardChoiceAfterFilterType(0, 3), 3);
}

} // namespace
} // namespace rg
