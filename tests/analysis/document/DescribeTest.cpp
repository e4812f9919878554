// The form and filter descriptions and the inch values of the standard cutoffs, exact to the byte.
// Inch lengths carry the digits of their millimetre texts (0.1798 in would stand for 4.567 mm).
#include "analysis/document/RugolithDoc.h"

#include <gtest/gtest.h>

#include <functional>

namespace rg {
namespace {

// One row of the form table: the applied form type, a setter that fills the fitted values that
// type reads, and the exact FormText expected in metric and in imperial units.
struct FormCase {
    int type;
    // A std::function so that both the named helpers and the lambdas that combine them (Arc plus a
    // fixed radius, for example) fit one column.
    std::function<void(CRugolithDoc&)> set;
    const char* metric;
    const char* imperial;
};

// The expected texts show the slope 0.01 as the angle atan(0.01) ≈ 0.5729°, printed 0.573°. The
// intercept 12.3456 µm rounds to 12.346 µm, or divided by 0.0254 it becomes 486.047 µin.
void Line(CRugolithDoc& d) {
    d.LineSlope = 0.01;
    d.LineInterceptUM = 12.3456;
}
// The radius carries more digits than any text keeps, so its rounding is checked: 25.123456789 mm
// becomes 25.123457 mm (six places) or 0.98911247 in (eight places). The centre 4.5678 mm becomes
// 4.568 mm or 0.17983 in.
void Arc(CRugolithDoc& d) {
    d.ArcRadiusMM = 25.123456789;
    d.ArcCentreXMM = 4.5678;
    d.ArcCentreZMM = -12.25;
}
// The three flags choose the wording. A fixed start shows only dY, otherwise the (x, z) shift pair
// is shown. Allowing tilt adds Theta, where the angle 0.002 prints as 0.115 ° (0.002 × 180/π ≈
// 0.1146). Least squares is labelled LS, otherwise MZ.
void FreeForm(CRugolithDoc& d, bool fixed, bool tilt, bool ls) {
    d.FreeFormShiftXMM = 1.25;
    d.FreeFormShiftZMM = -0.237;
    d.FreeFormAngle = 0.002;
    d.FreeFormFixedStart = fixed;
    d.FreeFormAllowTilt = tilt;
    d.FreeFormIsLeastSqaures = ls;
}

TEST(Describe, FormTextForEveryFormType) {
    // For type 4 the polynomial order picks the text. Order 0 is a bare datum, and order 1 is a
    // line whose slope has no degree sign and whose inch intercept keeps two places (486.05).
    // Order 2 is a parabola, and any higher order is printed in brackets. Types 0 and -5 both fall
    // back to the datum with its mean.
    const FormCase cases[] = {
        {1, Line, "Form: LS Line   (Slope: 0.573°  Intercept: 12.346 µm)",
         "Form: LS Line   (Slope: 0.573°  Intercept: 486.047 µin)"},
        {2, Arc, "Form: LS Arc   (Radius: 25.123457 mm  CX: 4.568 mm  CY: -12.250 mm)",
         "Form: LS Arc   (Radius: 0.98911247 in  CX: 0.17983 in  CY: -0.48228 in)"},
        {3, [](CRugolithDoc& d) { Arc(d); d.FixedRadiusMM = -10.0; },
         "Form: Fixed Radius   (R: -10.000 mm  CX: 4.568 mm  CY: -12.250 mm)",
         "Form: Fixed Radius   (R: -0.39370 in  CX: 0.17983 in  CY: -0.48228 in)"},
        {4, [](CRugolithDoc& d) { d.PolynomialOrder = 0; }, "Form: Datum", "Form: Datum"},
        {4, [](CRugolithDoc& d) { Line(d); d.PolynomialOrder = 1; },
         "Form: LS Line   (Slope: 0.573  Intercept: 12.346 µm)", "Form: LS Line   (Slope: 0.573  Intercept: 486.05 µin)"},
        {4, [](CRugolithDoc& d) { d.PolynomialOrder = 2; }, "Form: Parabola", "Form: Parabola"},
        {4, [](CRugolithDoc& d) { d.PolynomialOrder = 7; }, "Form: Polynomial (7)", "Form: Polynomial (7)"},
        {5, [](CRugolithDoc& d) { d.FormFilterCutoffMM = 8.0; }, "Form: Spline Gaussian Filter (Cutoff: 8.000 mm)",
         "Form: Spline Gaussian Filter (Cutoff: 0.31496 in)"},
        {6, [](CRugolithDoc& d) { d.AsphereRadiusMM = -47.6; d.AsphereXMM = 12.5; d.AsphereZMM = 0.002;
                                  // RadiusMethod 1 labels the radius "R:", and the next row
                                  // differs only in RadiusMethod 2, which labels it "R*:". The
                                  // tilt field is already in degrees, so 0.57293… prints as 0.573°
                                  // without conversion.
                                  d.AsphereTiltDegrees = 0.5729386976834859; d.Asphere.RadiusMethod = 1; },
         "Form: Asphere   (R: -47.600000 mm  CX: 12.500 mm  CY: 0.002 mm  Tilt: 0.573°)",
         "Form: Asphere   (R: -1.87401575 in  CX: 0.49213 in  CY: 0.00008 in  Tilt: 0.573°)"},
        {6, [](CRugolithDoc& d) { d.AsphereRadiusMM = -47.6; d.AsphereXMM = 12.5; d.AsphereZMM = 0.002;
                                  d.AsphereTiltDegrees = 0.5729386976834859; d.Asphere.RadiusMethod = 2; },
         "Form: Asphere   (R*: -47.600000 mm  CX: 12.500 mm  CY: 0.002 mm  Tilt: 0.573°)",
         "Form: Asphere   (R*: -1.87401575 in  CX: 0.49213 in  CY: 0.00008 in  Tilt: 0.573°)"},
        {7, [](CRugolithDoc& d) { FreeForm(d, true, true, true); }, "Free Form (LS  dY: -0.237 mm  Theta: 0.115 °)",
         "Free Form (LS  dY: -0.009331 in  Theta: 0.115 °)"},
        {7, [](CRugolithDoc& d) { FreeForm(d, true, false, false); }, "Free Form (MZ  dY: -0.237 mm)",
         "Free Form (MZ  dY: -0.009331 in)"},
        {7, [](CRugolithDoc& d) { FreeForm(d, false, false, true); }, "Free Form (LS  (1.250, -0.237 mm))",
         "Free Form (LS  (0.04921, -0.00933 in))"},
        {7, [](CRugolithDoc& d) { FreeForm(d, false, true, false); }, "Free Form (MZ  (1.250, -0.237 mm) Theta: 0.115 °)",
         "Free Form (MZ  (0.04921, -0.00933 in) Theta: 0.115 °)"},
        {0, [](CRugolithDoc& d) { d.FormMeanUM = -3.21; }, "Form: Datum   (Mean: -3.210 µm)",
         "Form: Datum   (Mean: -126.378 µin)"},
        {-5, [](CRugolithDoc& d) { d.FormMeanUM = -3.21; }, "Form: Datum   (Mean: -3.210 µm)",
         "Form: Datum   (Mean: -126.378 µin)"},
    };
    // Each row runs in both unit systems, on a new document each time, so no fitted value or unit
    // flag carries over from one pass or row to the next.
    for (const FormCase& c : cases) {
        for (const bool metric : {true, false}) {
            CRugolithDoc d;
            // DataLoaded must be set, because without it the fitted values are zeroed before the
            // text is built, as the next test shows.
            d.DataLoaded = true;
            d.AppliedFormType = c.type;
            c.set(d);
            d.Metric = metric;
            d.DescribeFormAndFilter();
            // The type is streamed into the failure message, but rows of type 4, 6 and 7 repeat
            // it, so the expected text tells those rows apart.
            EXPECT_EQ(d.FormText, metric ? c.metric : c.imperial) << c.type;
        }
    }
}

// With DataLoaded left false, the description writes zeros back into the fitted fields themselves,
// not only into the text: the mean and the arc radius read 0 afterwards although they were set
// beforehand.
TEST(Describe, WithoutDataTheFittedValuesAreZeroed) {
    CRugolithDoc d;
    d.AppliedFormType = 1;
    Line(d);
    d.FormMeanUM = 4.0;
    d.DescribeFormAndFilter();
    EXPECT_EQ(d.FormText, "Form: LS Line   (Slope: 0.000°  Intercept: 0.000 µm)");
    EXPECT_EQ(d.FormMeanUM, 0.0);
    EXPECT_EQ(d.ArcRadiusMM, 0.0);
}

// One filter case: the filter type, both cutoffs in mm, one flag used for both standard-cutoff
// flags, whether the Ls filter ran, whether data is loaded, the unit flag and the exact
// FilterText.
struct FilterCase {
    int filterType;
    double lc, ls;
    bool standard;  // both cutoffs from the standard lists
    bool lsApplied, dataLoaded, metric;
    const char* text;
};

TEST(Describe, FilterText) {
    // The ratio suffix is dropped only when data is loaded and the Ls filter did not run. With
    // both cutoffs standard, the ratio snaps to a named one: the 0.8 mm series probes just above
    // 250000, 95000, 25000, 9500, 2500, 950 and exactly 250, and a ratio of 2.5 gives N/A.
    // Non-standard pairs show the computed ratio, such as 0.5 / 0.002 = 250. Types 0 and 99 both
    // read Gaussian.
    const FilterCase cases[] = {
        {0, 0.8, 0.0025, true, true, true, true, "Filter: Gaussian: 0.800 mm (300:1)"},
        {0, 0.8, 0.0025, true, true, true, false, "Filter: Gaussian: 0.030 in (300:1)"},
        {0, 0.8, 0.0025, true, false, true, false, "Filter: Gaussian: 0.03150 in"},
        {0, 0.8, 0.0025, true, false, true, true, "Filter: Gaussian: 0.800 mm"},
        {1, 0.8, 0.0025, true, false, false, true, "Filter: Spline Gaussian: 0.800 mm (300:1)"},  // no data: ratio shown
        {2, 0.08, 0.0025, true, true, true, true, "Filter: ISO 13565: 0.080 mm (30:1)"},
        {3, 0.25, 0.0025, true, true, true, true, "Filter: Robust Gaussian (coef: 4.45): 0.250 mm (100:1)"},
        {99, 2.5, 0.008, true, true, true, true, "Filter: Gaussian: 2.500 mm (300:1)"},
        {1, 8.0, 0.025, true, true, true, false, "Filter: Spline Gaussian: 0.300 in (300:1)"},
        {1, 0.25, 0.001, true, true, true, true, "Filter: Spline Gaussian: 0.250 mm (100:1)"},  // 250 is not above 250
        {1, 0.8, 0.8 / 250000.5, true, true, true, true, "Filter: Spline Gaussian: 0.800 mm (300000:1)"},
        {1, 0.8, 0.8 / 95001.0, true, true, true, true, "Filter: Spline Gaussian: 0.800 mm (100000:1)"},
        {1, 0.8, 0.8 / 25001.0, true, true, true, true, "Filter: Spline Gaussian: 0.800 mm (30000:1)"},
        {1, 0.8, 0.8 / 9501.0, true, true, true, true, "Filter: Spline Gaussian: 0.800 mm (10000:1)"},
        {1, 0.8, 0.8 / 2501.0, true, true, true, true, "Filter: Spline Gaussian: 0.800 mm (3000:1)"},
        {1, 0.8, 0.8 / 951.0, true, true, true, true, "Filter: Spline Gaussian: 0.800 mm (1000:1)"},
        {1, 0.8, 0.8 / 10.0, true, true, true, true, "Filter: Spline Gaussian: 0.800 mm (10:1)"},
        {1, 0.8, 0.8 / 3.0, true, true, true, true, "Filter: Spline Gaussian: 0.800 mm (3:1)"},
        {1, 0.8, 0.8 / 2.5, true, true, true, true, "Filter: Spline Gaussian: 0.800 mm (N/A)"},
        {1, 0.5, 0.002, false, true, true, true, "Filter: Spline Gaussian: 0.500 mm (250:1)"},
        {1, 0.5, 0.002, false, true, true, false, "Filter: Spline Gaussian: 0.01969 in (250:1)"},
        {1, 0.8, 0.002, false, true, true, false, "Filter: Spline Gaussian: 0.030 in (400:1)"},
        {1, 0.8, 0.002, false, false, true, false, "Filter: Spline Gaussian: 0.03150 in"},
        {1, 0.0005, 0.0001, false, false, true, true, "Filter: Spline Gaussian: 0.00050 mm"},
        {1, 0.0005, 0.0001, false, false, true, false, "Filter: Spline Gaussian: 0.0000197 in"},
        {1, 0.0005, 0.0001, false, true, true, true, "Filter: Spline Gaussian: 0.00050 mm (5:1)"},
        {1, 0.0003, 0.0001, false, true, true, false, "Filter: Spline Gaussian: 0.0000118 in (3:1)"},
        {1, 0.001, 0.0001, false, false, true, true, "Filter: Spline Gaussian: 0.001 mm"},
        // A standard cutoff's nominal inch value is shown whole.
        {1, 0.008, 0.0025, true, true, true, false, "Filter: Spline Gaussian: 0.0003 in (3:1)"},
    };
    // In inches, 0.8 mm shows as the two-figure 0.030 when a ratio follows and as 0.03150 when
    // none does. Cutoffs under 0.001 mm take more places: 0.0005 mm prints as 0.00050 mm or
    // 0.0000197 in.
    for (const FilterCase& c : cases) {
        CRugolithDoc d;
        d.FilterType = c.filterType;
        d.LcCutoffMM = c.lc;
        d.LsCutoffMM = c.ls;
        // One flag drives both, so every row has both cutoffs standard or neither; the mixed case
        // is tested on its own below.
        d.StandardLcCutoff = d.StandardLsCutoff = c.standard;
        d.LsFilterApplied = c.lsApplied;
        // This is false only in the row marked "no data", where the ratio stays in the text
        // although the Ls filter did not run.
        d.DataLoaded = c.dataLoaded;
        d.Metric = c.metric;
        d.DescribeFormAndFilter();
        // Both cutoffs go into the failure message because many rows share a filter type and a
        // text prefix.
        EXPECT_EQ(d.FilterText, c.text) << c.lc << " / " << c.ls;
    }
}

// With only the Lc cutoff flagged standard, 0.8 / 0.0025 is shown as the computed 320:1, not the
// named 300:1 that both flags together give.
TEST(Describe, OnlyBothStandardCutoffsUseTheRatioNames) {
    CRugolithDoc d;
    d.LcCutoffMM = 0.8;
    d.LsCutoffMM = 0.0025;
    d.StandardLcCutoff = true;
    d.StandardLsCutoff = false;
    d.DescribeFormAndFilter();
    EXPECT_EQ(d.FilterText, "Filter: Spline Gaussian: 0.800 mm (320:1)");
}

// Each standard cutoff must map exactly, under EXPECT_EQ, to its nominal inch value, for example
// 0.8 mm to 0.03 rather than 0.031496. Any other value is the plain product with 1/25.4, including
// 0.8 + 1e-12, zero and a negative. So even a 1e-12 miss does not snap to a standard value.
TEST(Describe, CutoffToInches) {
    struct Case { double mm; double in; };
    const Case standard[] = {{80, 3},         {25, 1},          {8, 0.3},           {2.5, 0.1},
                             {0.8, 0.03},     {0.25, 0.01},     {0.08, 0.003},      {0.025, 0.001},
                             {0.008, 0.0003}, {0.0025, 0.0001}, {0.0008, 0.00003}, {0.00025, 0.00001}};
    for (const Case& c : standard) EXPECT_EQ(CRugolithDoc::CutoffToInches(c.mm), c.in) << c.mm;
    for (const double x : {0.5, 1.0, 0.8 + 1e-12, 0.0, -0.8})
        EXPECT_DOUBLE_EQ(CRugolithDoc::CutoffToInches(x), x * 0.03937007874015748) << x;
}

} // namespace
} // namespace rg
