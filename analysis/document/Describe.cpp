// The one-line descriptions of the removed form and of the filter, shown in the parameter table,
// the print page and the exports.
#include "analysis/document/RugolithDoc.h"
#include "platform/core/DisplayPrecision.h"
#include "platform/core/Numbers.h"


#include <cmath>
#include <numbers>

namespace rg {

namespace {

constexpr double kInchPerMM = 0.03937007874015748;
constexpr double kMicroInchPerUM = 39.37007874015748;
constexpr double kRobustFilterConstant = 4.447806654;

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// The standard name of a cutoff ratio: the first threshold it lies above.
const char* RatioName(double ratio) {
    struct Step { double above; const char* name; };
    static constexpr Step kSteps[] = {{250000, "300000:1"}, {95000, "100000:1"}, {25000, "30000:1"},
                                      {9500, "10000:1"},    {2500, "3000:1"},    {950, "1000:1"},
                                      {250, "300:1"},       {95, "100:1"},       {25, "30:1"},
                                      {9.5, "10:1"},        {2.5, "3:1"}};
    // Thresholds run from the largest down, so the first one the ratio exceeds names it: 0.8 mm
    // over 0.0025 mm is 320, above 250, so it reads "300:1". A ratio of 2.5 or less passes every
    // step and reads "N/A".
    for (const Step& s : kSteps)
        if (ratio > s.above) return s.name;
    return "N/A";
}

// Decimals of a length in inches: the given ones, or more where they would carry less than
// the millimetre text's decimals.
int InchDecimals(int inchDecimals, int metricDecimals) {
    return ImperialDecimals(inchDecimals, metricDecimals, kInchPerMM);
}

// A standard cutoff shows its nominal inch value whole ("0.0003 in", not "0.000 in"); a
// cutoff off the standard series is converted and gets the decimals of its millimetre text.
int NominalInchDecimals(double nominalInches, double cutoffMM, int convertedDecimals) {
    // A nominal equal to the plain conversion came from no standard pair in CutoffToInches, so it
    // keeps the decimals it was given.
    if (nominalInches == cutoffMM * kInchPerMM) return convertedDecimals;
    // Otherwise it takes the fewest decimals, 3 to 5, whose printed text parses back exactly to
    // the nominal. 0.0003 fails at 3 ("0.000") and holds at 4; a value none of these holds gets 6.
    int decimals = 3;
    for (double back = 0.0; decimals < 6; ++decimals)
        if (ParseDouble(FormatC("%.*lf", decimals, nominalInches), back) && back == nominalInches) break;
    return decimals;
}

} // namespace

double CRugolithDoc::CutoffToInches(double cutoffMM) {
    struct Pair { double mm; double in; };
    static constexpr Pair kStandard[] = {{80, 3},          {25, 1},           {8, 0.3},        {2.5, 0.1},
                                         {0.8, 0.03},      {0.25, 0.01},      {0.08, 0.003},   {0.025, 0.001},
                                         {0.008, 0.0003},  {0.0025, 0.0001},  {0.0008, 0.00003}, {0.00025, 0.00001}};
    // This is an absolute match within 2^-52 mm, so only a cutoff on the standard millimetre
    // series takes the nominal inch value: 0.8 gives 0.03 rather than 0.031496.
    constexpr double kTolerance = 0x1p-52;
    for (const Pair& p : kStandard)
        if (std::fabs(cutoffMM - p.mm) < kTolerance) return p.in;
    // Off the series it is the exact product, which NominalInchDecimals recognises by computing
    // the same product.
    return cutoffMM * kInchPerMM;
}

std::string CRugolithDoc::DescribeForm() const {
    const bool m = Metric;
    // Each applied form type has its own text, and a type outside 1 to 7 describes the datum by
    // its mean.
    switch (AppliedFormType) {
    case 1:
        // The slope is held as a gradient and shown as an angle through its arctangent.
        return m ? FormatC("Form: LS Line   (Slope: %.3lf°  Intercept: %.3lf µm)", Degrees(std::atan(LineSlope)),
                           LineInterceptUM)
                 : FormatC("Form: LS Line   (Slope: %.3lf°  Intercept: %.3lf µin)", Degrees(std::atan(LineSlope)),
                           LineInterceptUM * kMicroInchPerUM);
    case 2:
        return m ? FormatC("Form: LS Arc   (Radius: %.6lf mm  CX: %.3lf mm  CY: %.3lf mm)", ArcRadiusMM, ArcCentreXMM,
                           ArcCentreZMM)
                 : FormatC("Form: LS Arc   (Radius: %.*lf in  CX: %.*lf in  CY: %.*lf in)", InchDecimals(6, 6),
                           ArcRadiusMM * kInchPerMM, InchDecimals(4, 3), ArcCentreXMM * kInchPerMM, InchDecimals(4, 3),
                           ArcCentreZMM * kInchPerMM);
    case 3:
        return m ? FormatC("Form: Fixed Radius   (R: %.3lf mm  CX: %.3lf mm  CY: %.3lf mm)", FixedRadiusMM,
                           ArcCentreXMM, ArcCentreZMM)
                 : FormatC("Form: Fixed Radius   (R: %.*lf in  CX: %.*lf in  CY: %.*lf in)", InchDecimals(4, 3),
                           FixedRadiusMM * kInchPerMM, InchDecimals(4, 3), ArcCentreXMM * kInchPerMM, InchDecimals(4, 3),
                           ArcCentreZMM * kInchPerMM);
    case 4:
        // Type 4 is named by its polynomial order: 0 the datum, 1 a line with slope and intercept,
        // 2 a parabola, and higher orders by number.
        if (PolynomialOrder == 0) return "Form: Datum";
        if (PolynomialOrder == 1)
            return m ? FormatC("Form: LS Line   (Slope: %.3lf  Intercept: %.3lf µm)", Degrees(std::atan(LineSlope)),
                               LineInterceptUM)
                     : FormatC("Form: LS Line   (Slope: %.3lf  Intercept: %.2lf µin)", Degrees(std::atan(LineSlope)),
                               LineInterceptUM * kMicroInchPerUM);
        if (PolynomialOrder == 2) return "Form: Parabola";
        return FormatC("Form: Polynomial (%d)", PolynomialOrder);
    case 5:
        return m ? FormatC("Form: Spline Gaussian Filter (Cutoff: %.3lf mm)", FormFilterCutoffMM)
                 : FormatC("Form: Spline Gaussian Filter (Cutoff: %.*lf in)", InchDecimals(3, 3),
                           FormFilterCutoffMM * kInchPerMM);
    case 6: {
        // A RadiusMethod of 2 labels the radius "R*", and any other value labels it "R".
        const char* label = Asphere.RadiusMethod == 2 ? "R*" : "R";
        return m ? FormatC("Form: Asphere   (%s: %.6lf mm  CX: %.3lf mm  CY: %.3lf mm  Tilt: %.3lf°)", label,
                           AsphereRadiusMM, AsphereXMM, AsphereZMM, AsphereTiltDegrees)
                 : FormatC("Form: Asphere   (%s: %.*lf in  CX: %.*lf in  CY: %.*lf in  Tilt: %.3lf°)", label,
                           InchDecimals(6, 6), AsphereRadiusMM * kInchPerMM, InchDecimals(4, 3), AsphereXMM * kInchPerMM,
                           InchDecimals(4, 3), AsphereZMM * kInchPerMM, AsphereTiltDegrees);
    }
    case 7: {
        const char* mode = FreeFormIsLeastSqaures ? "LS" : "MZ";
        const double angle = Degrees(FreeFormAngle);
        // The free-form shifts are in millimetres, and f converts them to inches only in imperial
        // units. The angle is in degrees either way.
        const double f = m ? 1.0 : kInchPerMM;
        // Only what was left free is shown. With a fixed start that is the vertical shift, plus
        // the angle where tilt is allowed. Otherwise both shifts are shown, and the angle only
        // where tilt is allowed.
        if (FreeFormFixedStart && FreeFormAllowTilt)
            return m ? FormatC("Free Form (%s  dY: %.3lf mm  Theta: %.3lf °)", mode, FreeFormShiftZMM, angle)
                     : FormatC("Free Form (%s  dY: %.6lf in  Theta: %.3lf °)", mode, FreeFormShiftZMM * f, angle);
        if (FreeFormFixedStart)
            return m ? FormatC("Free Form (%s  dY: %.3lf mm)", mode, FreeFormShiftZMM)
                     : FormatC("Free Form (%s  dY: %.6lf in)", mode, FreeFormShiftZMM * f);
        const char* unit = m ? "mm" : "in";
        const int decimals = m ? 3 : InchDecimals(3, 3);
        if (!FreeFormAllowTilt)
            return FormatC("Free Form (%s  (%.*lf, %.*lf %s))", mode, decimals, FreeFormShiftXMM * f, decimals,
                           FreeFormShiftZMM * f, unit);
        return FormatC("Free Form (%s  (%.*lf, %.*lf %s) Theta: %.3lf °)", mode, decimals, FreeFormShiftXMM * f,
                       decimals, FreeFormShiftZMM * f, unit, angle);
    }
    default:
        return m ? FormatC("Form: Datum   (Mean: %.3lf µm)", FormMeanUM)
                 : FormatC("Form: Datum   (Mean: %.3lf µin)", FormMeanUM * kMicroInchPerUM);
    }
}

std::string CRugolithDoc::DescribeCutoff() const {
    const double lc = LcCutoffMM;
    const double ls = LsCutoffMM;
    // The ratio is shown only where the λs filter was applied, or while no data is loaded.
    const bool showRatio = LsFilterApplied || !DataLoaded;
    const bool m = Metric;
    // When both cutoffs are on the standard series, the ratio gets its standard name and the inch
    // text shows the nominal value.
    if (StandardLcCutoff && StandardLsCutoff) {
        if (showRatio) {
            const char* ratio = RatioName(lc / ls);
            if (m) return FormatC("%.3lf mm (%s)", lc, ratio);
            const double nominal = CutoffToInches(lc);
            return FormatC("%.*lf in (%s)", NominalInchDecimals(nominal, lc, InchDecimals(3, 3)), nominal, ratio);
        }
        return m ? FormatC("%.3lf mm", lc) : FormatC("%.*lf in", InchDecimals(3, 3), lc * kInchPerMM);
    }
    // Off the series, a cutoff under 0.001 mm gets 5 metric decimals (6 asked for in inches)
    // instead of 3. The ratio is printed rounded to a whole number: 0.5 mm over 0.002 mm shows
    // "250:1".
    const int metricPrecision = lc >= 0.001 ? 3 : 5;
    const int precision = m ? metricPrecision : InchDecimals(lc >= 0.001 ? 3 : 6, metricPrecision);
    if (showRatio) {
        const std::string ratio = FormatC("%.0lf:1", lc / ls);
        if (m) return FormatC("%.*lf mm (%s)", precision, lc, ratio);
        const double nominal = CutoffToInches(lc);
        return FormatC("%.*lf in (%s)", NominalInchDecimals(nominal, lc, precision), nominal, ratio);
    }
    // Without a ratio, the inch text is the plain conversion rather than the nominal value.
    return m ? FormatC("%.*lf mm", precision, lc) : FormatC("%.*lf in", precision, lc * kInchPerMM);
}

void CRugolithDoc::DescribeFormAndFilter() {
    // With no data loaded, the datum mean and the line and arc values are zeroed first, so the
    // form text built next reads zeros.
    if (!DataLoaded) {
        FormMeanUM = 0.0;
        LineSlope = 0.0;
        LineInterceptUM = 0.0;
        ArcRadiusMM = 0.0;
        ArcCentreXMM = 0.0;
        ArcCentreZMM = 0.0;
    }
    FormText = DescribeForm();

    std::string name;
    // Filter types other than 1 to 3 are named Gaussian.
    switch (FilterType) {
    case 1: name = "Spline Gaussian"; break;
    case 2: name = "ISO 13565"; break;
    case 3: name = FormatC("Robust Gaussian (coef: %.2lf)", kRobustFilterConstant); break;
    default: name = "Gaussian"; break;
    }
    FilterText = FormatC("Filter: %s: %s", name, DescribeCutoff());
}

} // namespace rg
