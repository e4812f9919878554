#pragma once
// The asphere configuration dialog's rules: curvature and radius, the three forms of the conic,
// the coefficient grid's rows and texts in metric or inch display, the highest term in use, the
// settings the dialog edits with the record it gives back, and the sag-table lengths.
#include "analysis/document/RugolithDoc.h"
#include "analysis/form/AsphereSag.h"

#include <array>
#include <string>
#include <vector>

namespace rg {

// Below this magnitude a curvature or radius counts as zero, and so does its inverse.
inline constexpr double kAsphereZeroLimit = 2.220446e-16;
double RadiusForCurvature(double c);
double CurvatureForRadius(double r);

// E = 1 + k = 1 − e²; e is 0 where it would be imaginary.
struct ConicValues {
    double E = 1.0;
    double k = 0.0;
    double e = 0.0;
};
ConicValues ConicFromConstant(double E);
ConicValues ConicFromCoefficient(double k);
ConicValues ConicFromEccentricity(double e);
// choice 0: E, 1: k, 2: e (the conic radio group).
ConicValues ConicFromChoice(int choice, double value);
double ConicValueOf(const ConicValues& conic, int choice);

// Inch display: curvature in 1/in, coefficient A(n) for x in inches (× 25.4^(n−1)).
double CurvatureToDisplay(double perMM, bool metric);
double CurvatureFromDisplay(double shown, bool metric);
double CoefficientToDisplay(double a, int n, bool metric);
double CoefficientFromDisplay(double shown, int n, bool metric);

// The grid shows A1..A50, or only A2, A4, …, A50 in even mode.
int CoefficientRowCount(bool evenTerms);
int CoefficientPower(int row, bool evenTerms);
std::string CoefficientName(int row, bool evenTerms);  // "A%d"
std::string CoefficientText(double shown);             // "%.9e"
// Text of a companion field written by the program ("%.9lf").
std::string CompanionFieldText(double value);

// Scans from the last row towards the first: the power of the first coefficient whose magnitude
// is above 1e-200, 0 when every one is zero.
int HighestTermCount(const double* rowValues, int rows, bool evenTerms);

// What the dialog edits, in the record's units (1/mm, mm, coefficients for x in mm). The fields
// show these in display units, and only what the user types changes them, so that opening and
// accepting gives back every stored value exactly.
struct AsphereSettings {
    bool metric = true;
    int radiusChoice = 0;          // 0 c, 1 r, 2 optimise; -1 none
    int conicChoice = 0;           // 0 E, 1 k, 2 e; -1 none
    double curvatureMM = 0.0;      // c as the fields hold it: its magnitude unless typed otherwise
    double conicConstant = 1.0;    // E
    bool convex = false;
    bool evenTerms = true;
    bool optimiseX = false;
    int xReference = 0;
    double xStartMM = 0.0;
    std::array<double, kAsphereCoefficientCapacity> coefficients{};  // A1..A50
};
AsphereSettings AsphereSettingsFromRecord(const AsphereRecord& record, bool metric);
// The coefficients as the grid's rows show them (display units).
std::vector<double> ShownCoefficients(const AsphereSettings& s);
int HighestTermCount(const AsphereSettings& s);
// The curve the settings describe (the preview and the sag table): c negative when convex, the
// odd terms zero in even mode, the highest term in use as the term count.
AsphereDesign AsphereDesignFromSettings(const AsphereSettings& s);
// The record after OK: the design's curvature, conic and coefficients, the methods and the x
// placement. A radio group with nothing checked keeps the original's method.
AsphereRecord AsphereRecordFromSettings(const AsphereSettings& s, const AsphereRecord& original);

// The c field's range, in its display unit.
inline constexpr double kMaxCurvatureField = 999999.0;

// The export's length and spacing back in mm, made positive; when either is not above 0 both
// become 10 mm by 0.1 mm (metric display) or 12.7 mm by 0.127 mm (inch display).
struct SagTableLengths {
    double lengthMM = 0.0;
    double spacingMM = 0.0;
};
SagTableLengths SagTableLengthsFromDisplay(double length, double spacing, bool metric);

} // namespace rg
