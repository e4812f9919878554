// The tolerance editors' rules: what each table stores for the limits a user typed, and the
// texts that show them.
#include "dialogs/rules/ToleranceRules.h"
#include "dialogs/rules/ToleranceTexts.h"

#include <gtest/gtest.h>

namespace rg {
namespace {

// One table row: the edit as typed, the flags and limits the row should store, and the list text
// built from them.
struct BearingCase {
    const char* what;
    int type;
    double lower, upper;
    bool toleranced, bilateral;
    double storedLower, storedUpper;
    const char* text;
};

// Limits are clamped into 0..100 and put in order, and equal limits are then parted by one
// percent, normally by lowering the lower one. A pair at 0 is instead parted by raising the upper
// one. So "both 100" gives 99..100, "both 0" gives 0..1, and 150/150 clamps to 100/100 before
// becoming 99..100. Upper-only stores 0 for the lower limit and clears the bilateral flag. No
// tolerance stores the typed values untouched, crossed or not.
TEST(BearingRatioTolerance, TypedLimitsAreClampedIntoZeroToHundredThenParted) {
    const BearingCase cases[] = {
        {"both 100", kUpperAndLower, 100, 100, true, true, 99, 100, "(99.0 100.0)"},
        {"both 0", kUpperAndLower, 0, 0, true, true, 0, 1, "(0.0 1.0)"},
        {"equal inside", kUpperAndLower, 40, 40, true, true, 39, 40, "(39.0 40.0)"},
        {"crossed", kUpperAndLower, 40, 30, true, true, 30, 40, "(30.0 40.0)"},
        {"upper only", kUpperLimitOnly, 20, 80, true, false, 0, 80, "(0.0 80.0)"},
        {"out of range", kUpperAndLower, -5, 150, true, true, 0, 100, "(0.0 100.0)"},
        {"equal above 100", kUpperAndLower, 150, 150, true, true, 99, 100, "(99.0 100.0)"},
        // Parted by one percent, without a second clamp: the lower limit goes below 0.
        {"equal below 1", kUpperAndLower, 0.5, 0.5, true, true, -0.5, 0.5, "(-0.5 0.5)"},
        {"none", kNoTolerance, 30, 20, false, true, 30, 20, ""},
    };
    for (const BearingCase& c : cases) {
        SCOPED_TRACE(c.what);
        BearingRatioEntry row;
        row.BilateralTol = true;  // type 0 must keep it
        // The fourth value of the edit is checked below through HighlightIfOut.
        ApplyBearingRatioTolerance({c.type, c.lower, c.upper, true}, row);
        EXPECT_EQ(row.Toleranced, c.toleranced);
        EXPECT_EQ(row.BilateralTol, c.bilateral);
        EXPECT_DOUBLE_EQ(row.MetricLowerTolLimit, c.storedLower);
        EXPECT_DOUBLE_EQ(row.MetricUpperTolLimit, c.storedUpper);
        EXPECT_TRUE(row.HighlightIfOut);
        // The text shows the stored limits to one decimal in brackets and is empty when the row is
        // not toleranced.
        EXPECT_EQ(FormatToleranceText(row.Toleranced, row.BilateralTol, row.MetricLowerTolLimit, row.MetricUpperTolLimit),
                  c.text);
        // The editor opens again on what was stored.
        const ToleranceEdit again = BearingRatioToleranceEdit(row);
        // The type is rebuilt from the stored flags, so an upper-only row reopens as upper-only
        // with a lower limit of 0.
        EXPECT_EQ(again.type, ToleranceTypeOf(c.toleranced, c.bilateral));
        EXPECT_DOUBLE_EQ(again.lower, c.storedLower);
    }
}

// Limits are typed in the display unit, µm or µin, and stored in µm.
struct HtpCase {
    const char* what;
    bool metric;
    int type;
    double lower, upper;  // as typed, display units
    double lowerUM, upperUM;
    const char* text;
};

// Equal limits raise the upper one by 0.1 in the unit shown, crossed ones are swapped, and
// imperial values are multiplied by 0.0254: 50 µin is stored as 1.27 µm and 100 µin as 2.54 µm. An
// upper-only row stores a lower limit of 0 and shows only its upper one.
TEST(HtpTolerance, EqualLimitsWidenTheUpperAndImperialLimitsAreStoredInMicrons) {
    const HtpCase cases[] = {
        {"equal", true, kUpperAndLower, 2.0, 2.0, 2.0, 2.1, "2.00, 2.10 µm"},
        {"upper only", true, kUpperLimitOnly, 1.0, 3.0, 0.0, 3.0, "3.00 µm"},
        {"crossed", true, kUpperAndLower, 5.0, 3.0, 3.0, 5.0, "3.00, 5.00 µm"},
        {"imperial", false, kUpperAndLower, 50.0, 100.0, 1.27, 2.54, "50.0, 100.0 µin"},
        {"imperial upper only", false, kUpperLimitOnly, 7.0, 100.0, 0.0, 2.54, "100.0 µin"},
        // The 0.1 is added as shown, in µin.
        {"imperial equal", false, kUpperAndLower, 100.0, 100.0, 2.54, 100.1 * 0.0254, "100.0, 100.1 µin"},
    };
    for (const HtpCase& c : cases) {
        SCOPED_TRACE(c.what);
        HtpEntry row;
        ApplyHtpTolerance({c.type, c.lower, c.upper, false}, c.metric, row);
        EXPECT_TRUE(row.Toleranced);
        EXPECT_NEAR(row.LowerTolLimitUM, c.lowerUM, 1e-12);
        EXPECT_NEAR(row.UpperTolLimitUM, c.upperUM, 1e-12);
        EXPECT_EQ(FormatHtpToleranceText(row.Toleranced, row.BilateralTol, row.LowerTolLimitUM, row.UpperTolLimitUM,
                                         c.metric),
                  c.text);
        const ToleranceEdit again = HtpToleranceEdit(row, c.metric);
        // Reopening converts back to the display unit, so the upper limit is the larger typed one,
        // or the typed one plus 0.1 when both were equal.
        EXPECT_NEAR(again.upper, c.upper == c.lower ? c.upper + 0.1 : std::max(c.upper, c.lower), 1e-9);
    }
    HtpEntry none;
    // With no tolerance the flag is cleared and the text is empty, whatever limits are passed.
    ApplyHtpTolerance({kNoTolerance, 1.0, 2.0, true}, true, none);
    EXPECT_FALSE(none.Toleranced);
    EXPECT_EQ(FormatHtpToleranceText(none.Toleranced, none.BilateralTol, 1, 2, true), "");
}

// Builds a parameter row. InchFactor multiplies a metric limit into the imperial unit, so for Ra
// 0.1 µm shows as 3.937, written "3.9µin".
ParameterEntry Row(std::string name, std::string metricUnit, std::string inchUnit, double inchFactor) {
    ParameterEntry e;
    e.Name = std::move(name);
    e.MetricUnit = std::move(metricUnit);
    e.InchUnit = std::move(inchUnit);
    e.InchFactor = inchFactor;
    return e;
}

TEST(ParameterTolerance, TypesSetTheFlagsAndImperialLimitsComeBackInTheMetricUnit) {
    ParameterEntry ra = Row("Ra", "µm", "µin", 39.37007874015748);

    ApplyParameterTolerance({kUpperAndLower, 0.1, 0.8, true}, true, ra);
    EXPECT_TRUE(ra.Toleranced && ra.BilateralTol && ra.HighlightIfOut);
    EXPECT_EQ(FormatEntryText(ra, true), "Ra (0.10µm, 0.80µm)");
    EXPECT_EQ(FormatEntryText(ra, false), "Ra (3.9µin, 31.5µin)");

    // Type 0 keeps the bilateral flag for the next edit; type 1 clears it.
    ApplyParameterTolerance({kNoTolerance, 0.1, 0.8, false}, true, ra);
    EXPECT_FALSE(ra.Toleranced);
    EXPECT_TRUE(ra.BilateralTol);
    EXPECT_EQ(FormatEntryText(ra, true), "Ra");
    ApplyParameterTolerance({kUpperLimitOnly, 0.1, 0.8, false}, true, ra);
    EXPECT_TRUE(ra.Toleranced);
    EXPECT_FALSE(ra.BilateralTol);
    EXPECT_EQ(FormatEntryText(ra, true), "Ra (0.80µm)");

    // Shown in µin, stored in µm; crossed bilateral limits are put in order.
    ApplyParameterTolerance({kUpperAndLower, 100.0, 40.0, false}, false, ra);
    EXPECT_NEAR(ra.MetricLowerTolLimit, 40.0 * 0.0254, 1e-12);
    EXPECT_NEAR(ra.MetricUpperTolLimit, 100.0 * 0.0254, 1e-12);
    const ToleranceEdit shown = ParameterToleranceEdit(ra, false);
    // ParameterToleranceEdit multiplies back (1.016 × 39.37 = 40), so the editor shows what was
    // typed.
    EXPECT_NEAR(shown.lower, 40.0, 1e-9);
    EXPECT_EQ(shown.type, kUpperAndLower);
}

TEST(ParameterListText, ImperialLimitsOfLargeUnitsKeepTheirDigitsAndHugeLimitsAreWrittenWhole) {
    ParameterEntry rsm = Row("Rsm", "mm", "in", 0.03937007874015748);
    rsm.Toleranced = true;
    rsm.MetricUpperTolLimit = 0.10;
    EXPECT_EQ(FormatEntryText(rsm, true), "Rsm (0.10mm)");
    // 0.10 mm × 0.03937 is 0.003937, written with the four decimals that factor gets.
    EXPECT_EQ(FormatEntryText(rsm, false), "Rsm (0.0039in)");

    struct Case {
        double factor;
        int decimals;
    } cases[] = {{39.37007874015748, 1}, {2.54, 2}, {1.0, 2}, {0.03937007874015748, 4}, {0.0015500031000062, 5},
                 {0.00064516, 6}, {1e-9, 11}};
    // Smaller factors get more decimals, so a converted limit keeps its significant digits: 39.37
    // gives 1 decimal, 1e-9 gives 11.
    for (const Case& c : cases) EXPECT_EQ(ImperialLimitDecimals(c.factor), c.decimals) << c.factor;

    // A limit from a settings file may be as large as a double goes.
    ParameterEntry big = rsm;
    big.MetricUpperTolLimit = 1e300;
    // The limit is written in fixed notation, so 1e300 gives more than 300 digits, still ending
    // with two decimals and the unit.
    const std::string text = FormatEntryText(big, true);
    EXPECT_GT(text.size(), 300u);
    EXPECT_EQ(text.substr(0, 6), "Rsm (1");
    EXPECT_EQ(text.substr(text.size() - 6), ".00mm)");

    // A unit with a percent sign is plain text.
    ParameterEntry rmr = Row("Rmr", "%", "%", 1.0);
    rmr.Toleranced = true;
    rmr.MetricUpperTolLimit = 50.0;
    EXPECT_EQ(FormatEntryText(rmr, true), "Rmr (50.00%)");
    EXPECT_EQ(FormatEntryText(rmr, false), "Rmr (50.00%)");
}

TEST(ToleranceDialogNames, RowsNameThemselvesByTheirLevels) {
    // Bearing-ratio names show both levels to two decimals; Htp names show their percentages to
    // one.
    EXPECT_EQ(BearingRatioToleranceName(0.5, 2.0), "Dpt: 0.50    Off: 2.00");
    EXPECT_EQ(HtpToleranceName(5.0, 90.0), "Htp: 5.0% 90.0%");
}

} // namespace
} // namespace rg
