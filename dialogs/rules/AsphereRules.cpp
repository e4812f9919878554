/*
 * Converts between the asphere record, the settings the dialog edits and what its fields and grid
 * show. A record becomes settings with the curvature's sign split off into the convex flag. The
 * grid reads the settings through ShownCoefficients. On OK, AsphereRecordFromSettings builds the
 * curve with AsphereDesignFromSettings and writes it over a copy of the original. Inch display
 * scales by powers of 25.4 or its inverse, and metric display passes values through.
 */
#include "dialogs/rules/AsphereRules.h"

#include "platform/core/Numbers.h"

#include <algorithm>
#include <cmath>

namespace rg {
namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kInchPerMm = 0.03937007874015748;

} // namespace

// A magnitude at or below kAsphereZeroLimit gives 0 instead of a huge inverse; c = 0.02 /mm gives
// r = 50 mm.
double RadiusForCurvature(double c) { return std::fabs(c) > kAsphereZeroLimit ? 1.0 / c : 0.0; }
double CurvatureForRadius(double r) { return std::fabs(r) > kAsphereZeroLimit ? 1.0 / r : 0.0; }

// E = 0.75 gives k = −0.25 and e = 0.5; any E above 1 has no real eccentricity, so e stays 0.
ConicValues ConicFromConstant(double E) { return {E, E - 1.0, 1.0 - E >= 0.0 ? std::sqrt(1.0 - E) : 0.0}; }
// Only a negative k gives a real eccentricity: k = −0.25 gives e = 0.5.
ConicValues ConicFromCoefficient(double k) { return {k + 1.0, k, k < 0.0 ? std::sqrt(-k) : 0.0}; }
ConicValues ConicFromEccentricity(double e) { return {1.0 - e * e, -e * e, e}; }

// Any choice other than 1 or 2 reads the value as E.
ConicValues ConicFromChoice(int choice, double value) {
    switch (choice) {
    case 1: return ConicFromCoefficient(value);
    case 2: return ConicFromEccentricity(value);
    default: return ConicFromConstant(value);
    }
}

double ConicValueOf(const ConicValues& conic, int choice) {
    switch (choice) {
    case 1: return conic.k;
    case 2: return conic.e;
    default: return conic.E;
    }
}

double CurvatureToDisplay(double perMM, bool metric) { return metric ? perMM : perMM * kMmPerInch; }
double CurvatureFromDisplay(double shown, bool metric) { return metric ? shown : shown * kInchPerMm; }
// A(n) scales by 25.4^(n−1): with n = 3 a stored 1 shows as 645.16, and A1 is unchanged.
double CoefficientToDisplay(double a, int n, bool metric) { return metric ? a : a * std::pow(kMmPerInch, n - 1); }
double CoefficientFromDisplay(double shown, int n, bool metric) {
    return metric ? shown : shown * std::pow(kInchPerMm, n - 1);
}

int CoefficientRowCount(bool evenTerms) { return evenTerms ? kAsphereCoefficientCapacity / 2 : kAsphereCoefficientCapacity; }
// Row 0 is A2 and row 1 is A4 in even mode; in full mode row r is A(r+1).
int CoefficientPower(int row, bool evenTerms) { return evenTerms ? 2 * (row + 1) : row + 1; }
std::string CoefficientName(int row, bool evenTerms) { return FormatC("A%d", CoefficientPower(row, evenTerms)); }
std::string CoefficientText(double shown) { return FormatC("%.9e", shown); }
std::string CompanionFieldText(double value) { return FormatC("%.9lf", value); }

// In even mode with row 2 the last nonzero row, the result is 6.
int HighestTermCount(const double* rowValues, int rows, bool evenTerms) {
    for (int row = rows - 1; row >= 0; --row)
        if (std::fabs(rowValues[row]) > 1e-200) return CoefficientPower(row, evenTerms);
    return 0;
}

AsphereSettings AsphereSettingsFromRecord(const AsphereRecord& record, bool metric) {
    AsphereSettings s;
    s.metric = metric;
    s.radiusChoice = record.RadiusMethod;
    s.conicChoice = record.ConicMethod;
    s.convex = record.C_CurvatureMM < 0.0;
    s.curvatureMM = std::fabs(record.C_CurvatureMM);
    s.conicConstant = record.E_ConicConstant;
    s.evenTerms = record.EvenTermsOnly;
    s.optimiseX = !record.AsphereXFixed;
    s.xReference = record.AsphereXPositionMethod;
    s.xStartMM = record.AsphereXStartMM;
    s.coefficients = record.Coefficients;
    return s;
}

std::vector<double> ShownCoefficients(const AsphereSettings& s) {
    const int rows = CoefficientRowCount(s.evenTerms);
    std::vector<double> shown(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        const int n = CoefficientPower(row, s.evenTerms);
        // Rows take the full array at index power − 1, so even mode skips the odd terms without
        // clearing them.
        shown[static_cast<std::size_t>(row)] = CoefficientToDisplay(s.coefficients[static_cast<std::size_t>(n - 1)], n, s.metric);
    }
    return shown;
}

int HighestTermCount(const AsphereSettings& s) {
    const std::vector<double> shown = ShownCoefficients(s);
    return HighestTermCount(shown.data(), static_cast<int>(shown.size()), s.evenTerms);
}

AsphereDesign AsphereDesignFromSettings(const AsphereSettings& s) {
    AsphereDesign d;
    // The magnitude is taken again because a typed curvature may be negative; only the convex flag
    // sets the sign.
    const double c = std::fabs(s.curvatureMM);
    d.CurvatureMM = s.convex ? -c : c;
    d.ConicFactor = s.conicConstant;
    d.NumCoefficients = HighestTermCount(s);
    for (int n = 1; n <= kAsphereCoefficientCapacity; ++n) {
        // Odd terms are zeroed in the design only; the settings keep them.
        const bool hidden = s.evenTerms && n % 2 == 1;
        d.Coefficients[static_cast<std::size_t>(n - 1)] = hidden ? 0.0 : s.coefficients[static_cast<std::size_t>(n - 1)];
    }
    return d;
}

AsphereRecord AsphereRecordFromSettings(const AsphereSettings& s, const AsphereRecord& original) {
    // Starting from a copy keeps every record field the dialog does not edit.
    AsphereRecord r = original;
    const AsphereDesign d = AsphereDesignFromSettings(s);
    r.C_CurvatureMM = d.CurvatureMM;
    r.E_ConicConstant = d.ConicFactor;
    r.NumCoefficients = d.NumCoefficients;
    std::copy(d.Coefficients.begin(), d.Coefficients.end(), r.Coefficients.begin());
    if (s.radiusChoice >= 0) r.RadiusMethod = s.radiusChoice;
    if (s.conicChoice >= 0) r.ConicMethod = s.conicChoice;
    r.EvenTermsOnly = s.evenTerms;
    r.AsphereXFixed = !s.optimiseX;
    if (s.xReference >= 0) r.AsphereXPositionMethod = s.xReference;
    r.AsphereXStartMM = s.xStartMM;
    return r;
}

SagTableLengths SagTableLengthsFromDisplay(double length, double spacing, bool metric) {
    const double factor = metric ? 1.0 : kMmPerInch;
    SagTableLengths l{std::fabs(length * factor), std::fabs(spacing * factor)};
    // The negated tests also catch NaN. As an example, a length of −2 in and a spacing of 0.01 in
    // give 50.8 mm and 0.254 mm.
    if (!(l.lengthMM > 0.0) || !(l.spacingMM > 0.0)) l = metric ? SagTableLengths{10.0, 0.1} : SagTableLengths{12.7, 0.127};
    return l;
}

} // namespace rg
