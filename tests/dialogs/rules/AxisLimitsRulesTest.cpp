// The preview axis limits: their texts and units, and the rules that put the returned limits in
// order, make a positive minimum negative on request and widen an empty range.
#include "dialogs/rules/AxisLimitsRules.h"

#include <gtest/gtest.h>

namespace rg {
namespace {

// Tests the preview axis-limits rules without a dialog. AxisLimitsTextsFor turns the stored limits
// into the dialog's texts and units. AxisLimitsFromTexts reads edited texts back, asking through a
// callback whether a positive minimum should become negative, and reports with its bool whether
// both texts were numbers.
TEST(PreviewAxisLimits, TextsAndUnitsPerAxisAndDisplay) {
    struct Case {
        PreviewAxis axis;
        bool metric;
        const char *title, *maximum, *minimum, *unit;
    } cases[] = {
        {PreviewAxis::X, true, "X Axis Limits", "25.000", "-25.000", "mm"},
        {PreviewAxis::X, false, "X Axis Limits", "0.98425", "-0.98425", "in"},  // the digits of 25.000 mm
        {PreviewAxis::Y, true, "Y Axis Limits", "25.000", "-25.000", "µm"},
        {PreviewAxis::Y, false, "Y Axis Limits", "984.25", "-984.25", "µin"},
    };
    // Stored limits are in mm for X and µm for Y. Inch display divides by 25.4, so 25 mm shows as
    // 0.98425 in and 25 µm as 984.25 µin.
    for (const Case& c : cases) {
        const AxisLimitsTexts t = AxisLimitsTextsFor(c.axis, 25.0, -25.0, c.metric);
        EXPECT_EQ(t.title, c.title);
        EXPECT_EQ(t.maximum, c.maximum);
        EXPECT_EQ(t.minimum, c.minimum);
        EXPECT_EQ(t.maximumUnit, c.unit);
        EXPECT_EQ(t.minimumUnit, c.unit);
    }
}

TEST(PreviewAxisLimits, ReturnedLimitsInOrderNegatedOnRequestAndNeverEmpty) {
    struct Case {
        const char* what;
        PreviewAxis axis;
        bool metric;
        const char *maximum, *minimum;
        bool answer;  // to "Convert minimum to negative?"
        bool asked, ok;
        double max, min;
    } cases[] = {
        {"plain", PreviewAxis::X, true, "10", "-5", true, false, true, 10.0, -5.0},
        {"swapped", PreviewAxis::X, true, "-5", "10", true, false, true, 10.0, -5.0},
        {"negated", PreviewAxis::Y, true, "10", "4", true, true, true, 10.0, -4.0},
        {"kept positive", PreviewAxis::Y, true, "10", "4", false, true, true, 10.0, 4.0},
        {"equal", PreviewAxis::X, true, "-3", "-3", true, false, true, -2.0, -3.0},
        {"both zero", PreviewAxis::Y, true, "0", "0", true, false, true, 1.0, 0.0},
        {"inches back to mm", PreviewAxis::X, false, "1", "-0.5", true, false, true, 25.4, -12.7},
        {"µin back to µm", PreviewAxis::Y, false, "100", "-100", true, false, true, 2.54, -2.54},
        {"not a number", PreviewAxis::X, true, "inf", "1", true, false, false, 7.0, 8.0},
        {"decimal commas", PreviewAxis::X, true, "1,5", "-0,25", true, false, true, 1.5, -0.25},
        {"a unit after the number", PreviewAxis::X, true, "10mm", "1", true, false, false, 7.0, 8.0},
        {"two decimal marks", PreviewAxis::Y, true, "10", "1.000,5", true, false, false, 7.0, 8.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AxisLimitsTexts t;
        t.maximum = c.maximum;
        t.minimum = c.minimum;
        bool asked = false;
        // The outputs start at 7 and 8 so the rows that expect false can show that max and min
        // were left untouched.
        double max = 7.0, min = 8.0;
        // The callback only records that it was asked. Only the Y rows with a positive minimum
        // expect to be asked, and the answer decides between -4 and 4.
        EXPECT_EQ(AxisLimitsFromTexts(c.axis, t, c.metric, [&] { asked = true; return c.answer; }, max, min), c.ok);
        EXPECT_EQ(asked, c.asked);
        EXPECT_NEAR(max, c.max, 1e-12);
        // Swapped texts come back in order. Equal limits are widened by raising the maximum by 1,
        // so -3 and -3 give -2 and -3, and 0 and 0 give 1 and 0. Decimal commas are accepted, but
        // inf, a trailing unit, or both marks in one text give false.
        EXPECT_NEAR(min, c.min, 1e-12);
    }
}

} // namespace
} // namespace rg
