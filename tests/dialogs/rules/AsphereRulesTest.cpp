// The asphere dialog's conversions against the identities E = 1 + k = 1 − e², c = 1/r and
// A(in) = A(mm)·25.4^(n−1); the highest term in use; the settings round trip that must give every
// stored value back; and the curve of the settings against closed-form sags.
#include "dialogs/rules/AsphereRules.h"

#include "tests/dialogs/rules/AsphereRecords.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rg {
namespace {

using test::ExpectSameRecord;
using test::SampleRecord;

// Checks the asphere dialog's conversion and counting functions from AsphereRules against numbers
// worked by hand, with no widget involved. The checks cover radius and curvature, the three conic
// forms, inch scaling of coefficients, the highest term in use, the record-to-settings round trip,
// and sags of simple shapes. AsphereRecords.h supplies the sample record and the field-by-field
// comparison that the round-trip tests use. The table tests add each row's input to the failure
// message.
TEST(AsphereConversions, RadiusAndCurvatureInvertAndZeroStaysZero) {
    struct Case {
        double in, out;
    } cases[] = {{2.0, 0.5}, {-4.0, -0.25}, {0.0, 0.0}, {1e-17, 0.0}, {-2e-16, 0.0}, {1e-10, 1e10}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RadiusForCurvature(c.in), c.out) << c.in;
        EXPECT_DOUBLE_EQ(CurvatureForRadius(c.in), c.out) << c.in;
    }
}

TEST(AsphereConversions, ConicFormsFromEachChoice) {
    struct Case {
        int choice;
        double value, E, k, e;
    } cases[] = {
        {0, 1.5, 1.5, 0.5, 0.0},      // E > 1: no real eccentricity
        {0, 0.75, 0.75, -0.25, 0.5},
        {0, 0.0, 0.0, -1.0, 1.0},     // parabola
        {1, -0.25, 0.75, -0.25, 0.5},
        {1, 0.5, 1.5, 0.5, 0.0},
        {2, 0.5, 0.75, -0.25, 0.5},
        {2, 0.0, 1.0, 0.0, 0.0},      // sphere
    };
    // Choice 0 enters E, choice 1 enters k and choice 2 enters e. For example, choice 1 with k =
    // -0.25 gives E = 0.75 and e = √(1 − 0.75) = 0.5. ConicValueOf must give the entered value
    // back for its own choice.
    for (const Case& c : cases) {
        const ConicValues v = ConicFromChoice(c.choice, c.value);
        EXPECT_DOUBLE_EQ(v.E, c.E) << c.choice << " " << c.value;
        EXPECT_DOUBLE_EQ(v.k, c.k) << c.choice << " " << c.value;
        EXPECT_DOUBLE_EQ(v.e, c.e) << c.choice << " " << c.value;
        EXPECT_DOUBLE_EQ(ConicValueOf(v, c.choice), c.value);
    }
}

TEST(AsphereConversions, InchCoefficientsScaleByPowersOf25_4AndComeBack) {
    // Term 1 is unscaled. Term 3 in inches is multiplied by 25.4² = 645.16. Passing true leaves
    // the value unscaled.
    EXPECT_DOUBLE_EQ(CoefficientToDisplay(2.0, 1, false), 2.0);
    EXPECT_DOUBLE_EQ(CoefficientToDisplay(2.0, 3, false), 2.0 * 645.16);
    EXPECT_DOUBLE_EQ(CoefficientToDisplay(2.0, 3, true), 2.0);
    // A curvature of 0.1 per mm is 2.54 per inch.
    EXPECT_NEAR(CurvatureToDisplay(0.1, false), 2.54, 1e-15);
    // Coefficients spanning ten decades below the sample's A4 value must survive the conversion to
    // display and back within a relative 1e-13.
    for (int n = 1; n <= 50; ++n) {
        const double a = -1.32128878e-06 * std::pow(10.0, -n / 5.0);
        EXPECT_NEAR(CoefficientFromDisplay(CoefficientToDisplay(a, n, false), n, false), a, std::fabs(a) * 1e-13) << n;
    }
}

TEST(AsphereHighestTerm, ScanFromTheLastRow) {
    std::vector<double> rows(50, 0.0);
    // The count is the 1-based position of the last nonzero row: all zeros give 0, and a value at
    // index 6 gives 7.
    EXPECT_EQ(HighestTermCount(rows.data(), 50, false), 0);
    rows[6] = 1e-5;
    EXPECT_EQ(HighestTermCount(rows.data(), 50, false), 7);
    // -1e-199 lies outside the 1e-200 band around zero, so the last row counts and gives 50.
    rows[49] = -1e-199;
    EXPECT_EQ(HighestTermCount(rows.data(), 50, false), 50);
    rows[49] = 1e-201;  // within 1e-200 of zero
    EXPECT_EQ(HighestTermCount(rows.data(), 50, false), 7);

    std::vector<double> even(25, 0.0);
    even[1] = 3.0;  // A4 in even mode
    // In even mode index 1 is A4, and the count is the term number 4 rather than the row position
    // 2.
    EXPECT_EQ(HighestTermCount(even.data(), 25, true), 4);
    EXPECT_EQ(CoefficientName(1, true), "A4");
    EXPECT_EQ(CoefficientName(1, false), "A2");
    EXPECT_EQ(CoefficientRowCount(true), 25);
    // Coefficients show nine decimals and a three-digit exponent.
    EXPECT_EQ(CoefficientText(-1.32128878e-06), "-1.321288780e-006");
    EXPECT_EQ(CompanionFieldText(0.5), "0.500000000");
}

TEST(AsphereSettings, OpeningAndAcceptingGivesEveryStoredValueBack) {
    for (bool metric : {true, false}) {
        SCOPED_TRACE(metric);
        const AsphereRecord r = SampleRecord();
        const AsphereSettings s = AsphereSettingsFromRecord(r, metric);
        EXPECT_TRUE(s.convex);
        EXPECT_GT(s.curvatureMM, 0.0);
        // Settings made from the record and turned back must match it field by field, in metric
        // and inch display alike.
        ExpectSameRecord(AsphereRecordFromSettings(s, r), r);
    }
    // A conic constant above 1 opened on the eccentricity choice stays as it was.
    AsphereRecord r = SampleRecord();
    r.E_ConicConstant = 1.7;
    r.ConicMethod = 2;
    ExpectSameRecord(AsphereRecordFromSettings(AsphereSettingsFromRecord(r, true), r), r);
    // A method outside the radio groups is kept rather than replaced by "none".
    r.RadiusMethod = 9;
    AsphereSettings s = AsphereSettingsFromRecord(r, true);
    // -1 means no radio of the radius group is ticked, and the record's 9 survives it.
    s.radiusChoice = -1;
    EXPECT_EQ(AsphereRecordFromSettings(s, r).RadiusMethod, 9);
}

TEST(AsphereSettings, EvenModeDropsTheOddTermsAndCountsToTheHighestShown) {
    AsphereRecord r;
    r.Coefficients.fill(0.0);
    r.Coefficients[2] = 5.0;  // A3, hidden in even mode
    r.Coefficients[3] = 2.0;  // A4
    r.EvenTermsOnly = true;
    AsphereSettings s = AsphereSettingsFromRecord(r, true);
    AsphereRecord back = AsphereRecordFromSettings(s, r);
    // Even mode hides A3, so it is written back as 0, and the count stops at A4, giving 4.
    EXPECT_EQ(back.NumCoefficients, 4);
    EXPECT_EQ(back.Coefficients[2], 0.0);
    EXPECT_EQ(back.Coefficients[3], 2.0);
    s.evenTerms = false;
    // With even mode off, A3 comes back as the 5 it had, and the count is still 4 because A4 is
    // the highest nonzero term.
    back = AsphereRecordFromSettings(s, r);
    EXPECT_EQ(back.NumCoefficients, 4);
    EXPECT_EQ(back.Coefficients[2], 5.0);
    s.coefficients.fill(0.0);
    // With every coefficient zero, no term is in use and the count is 0.
    EXPECT_EQ(AsphereRecordFromSettings(s, r).NumCoefficients, 0);
}

TEST(AsphereSettings, TheCurveMatchesClosedFormSags) {
    const AspherePosition vertex{};
    struct Case {
        const char* what;
        double c;
        bool convex;
        double E;
        int n;
        double a;
        double x, z;
    } cases[] = {
        {"concave sphere", 0.1, false, 1.0, 0, 0.0, 3.0, 10.0 - std::sqrt(91.0)},
        {"convex sphere", 0.1, true, 1.0, 0, 0.0, 3.0, -(10.0 - std::sqrt(91.0))},
        {"parabola", 0.2, false, 0.0, 0, 0.0, 1.5, 0.2 * 2.25 / 2.0},
        {"single term", 0.0, false, 1.0, 4, 0.003, 2.0, 0.003 * 16.0},
    };
    // Sphere with c = 0.1 (r = 10) at x = 3 has sag 10 − √(100 − 9). Convex flips the sign. A
    // parabola (E = 0) gives c·x²/2. With c = 0, one A4 term of 0.003 gives 0.003·2⁴.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AsphereSettings s;
        s.evenTerms = true;
        s.curvatureMM = c.c;
        s.convex = c.convex;
        s.conicConstant = c.E;
        s.coefficients.fill(0.0);
        // Term n's coefficient sits at index n − 1.
        if (c.n > 0) s.coefficients[static_cast<std::size_t>(c.n - 1)] = c.a;
        const AsphereDesign d = AsphereDesignFromSettings(s);
        EXPECT_EQ(d.NumCoefficients, c.n);
        EXPECT_NEAR(AsphereSag(c.x, vertex, d), c.z, 1e-13);
    }
}

TEST(AsphereSagExport, LengthsBackInMillimetresWithTheDefaultsForNothing) {
    struct Case {
        double length, spacing;
        bool metric;
        double lengthMM, spacingMM;
    } cases[] = {
        {5.0, 0.2, true, 5.0, 0.2},       {-5.0, -0.2, true, 5.0, 0.2}, {1.0, 0.1, false, 25.4, 2.54},
        {0.0, 0.1, true, 10.0, 0.1},      {5.0, 0.0, false, 12.7, 0.127}, {std::nan(""), 0.1, true, 10.0, 0.1},
    };
    // Each row pairs display inputs with the millimetres expected. Signs are dropped, so −5 gives
    // 5. Inch inputs are multiplied by 25.4, so 1 in gives 25.4 mm. A zero or NaN metric length
    // gives 10 mm and keeps the spacing.
    for (const Case& c : cases) {
        const SagTableLengths l = SagTableLengthsFromDisplay(c.length, c.spacing, c.metric);
        EXPECT_NEAR(l.lengthMM, c.lengthMM, 1e-12) << c.length << " " << c.spacing;
        EXPECT_NEAR(l.spacingMM, c.spacingMM, 1e-12) << c.length << " " << c.spacing;
    }
}

} // namespace
} // namespace rg
