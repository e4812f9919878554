// The rules of the profile, axis and information dialogs without any window: the region kinds'
// editable lengths, the unit switches of the axis dialogs (round trips included), the texts the
// area-to-profile conversion shows and the data-set list's answer.
#include "dialogs/ProfileDialogRules.h"

#include <gtest/gtest.h>

namespace rg {
namespace {

TEST(ProfileDialogRules, RegionKindsEnableTheirLengths) {
    struct Case {
        int kind;
        bool left, length, right;
    } cases[] = {
        {0, true, false, false}, {1, true, true, false}, {2, false, false, true},
        {3, false, true, true},  {4, true, false, true}, {-1, true, false, true},  // none chosen
        {7, true, false, true},
    };
    for (const Case& c : cases) {
        const RegionFieldStates s = RegionFieldsEnabled(c.kind);
        EXPECT_EQ(s.leftDiscard, c.left) << c.kind;
        EXPECT_EQ(s.validLength, c.length) << c.kind;
        EXPECT_EQ(s.rightDiscard, c.right) << c.kind;
    }
}

TEST(ProfileDialogRules, UnitSwitchesConvertAndComeBack) {
    double maximum = 10.0, minimum = -10.0;
    SwitchXAxisUnits(true, maximum, minimum);  // mm to in
    EXPECT_DOUBLE_EQ(maximum, 0.3937007874015748);
    EXPECT_DOUBLE_EQ(minimum, -0.3937007874015748);
    SwitchXAxisUnits(false, maximum, minimum);  // and back
    EXPECT_NEAR(maximum, 10.0, 1e-12);
    EXPECT_NEAR(minimum, -10.0, 1e-12);

    double top = 2.0, bottom = -1.0, spacing = 0.5;
    SwitchYAxisUnits(true, top, bottom, spacing);  // µm to µin, the spacing too
    EXPECT_DOUBLE_EQ(top, 2.0 * 39.37007874015748);
    EXPECT_DOUBLE_EQ(bottom, -39.37007874015748);
    EXPECT_DOUBLE_EQ(spacing, 0.5 * 39.37007874015748);
    SwitchYAxisUnits(false, top, bottom, spacing);
    EXPECT_NEAR(top, 2.0, 1e-12);
    EXPECT_NEAR(bottom, -1.0, 1e-12);
    EXPECT_NEAR(spacing, 0.5, 1e-12);

    EXPECT_STREQ(LengthUnitText(true), "mm");
    EXPECT_STREQ(LengthUnitText(false), "in");
    EXPECT_STREQ(HeightUnitText(true), "\u00B5m");
    EXPECT_STREQ(HeightUnitText(false), "\u00B5in");
}

TEST(ProfileDialogRules, AreaToProfileTexts) {
    AreaToProfileRequest r;
    r.heading = "Input File: R&D.sdf";
    r.version = "aBCR-1.0";
    r.identification = "Quendal";
    r.numberOfPoints = 750;
    r.numberOfProfiles = 1000;
    r.xScaleUm = 0.5;
    r.yScaleUm = 2.0;
    r.zScaleUm = 0.001;
    r.zResolutionUm = 0.25;
    r.compression = 0;
    r.dataType = 5;
    AreaToProfileTexts t = DescribeAreaToProfile(r);
    EXPECT_EQ(t.heading, "Input File: R&&D.sdf");
    EXPECT_EQ(t.points, "750");
    EXPECT_EQ(t.profiles, "1000");
    EXPECT_EQ(t.xScale, "0.500000");
    EXPECT_EQ(t.zScale, "0.001000");
    EXPECT_EQ(t.zResolution, "0.250");
    EXPECT_EQ(t.dataType, "5");
    EXPECT_EQ(t.profileIndexMaximum, 1000);
    EXPECT_EQ(t.rowIndexMaximum, 750);
    // Unknown resolution; a file that reports no profiles or points still gives a usable range.
    r.zResolutionUm = -1.0;
    r.numberOfProfiles = 0;
    r.numberOfPoints = -3;
    t = DescribeAreaToProfile(r);
    EXPECT_EQ(t.zResolution, "Unknown");
    EXPECT_EQ(t.profileIndexMaximum, 1);
    EXPECT_EQ(t.rowIndexMaximum, 1);
    EXPECT_EQ(t.profiles, "0");
}

TEST(ProfileDialogRules, DataSetChoiceIsAnExistingRowOrCancel) {
    EXPECT_EQ(DataSetChoice(0, 3), 0);
    EXPECT_EQ(DataSetChoice(2, 3), 2);
    EXPECT_EQ(DataSetChoice(-1, 3), -1);  // nothing selected: no data set at -1
    EXPECT_EQ(DataSetChoice(0, 0), -1);
    EXPECT_EQ(DataSetChoice(3, 3), -1);
    EXPECT_EQ(WithoutMnemonics("a&b&&c"), "a&&b&&&&c");
}

} // namespace
} // namespace rg
