#pragma once
// The text rules of the parameter table: decimals and decimal-point position by parameter name,
// the unit shown, the tolerance test, the second-row annotations of the two-row families and of
// the bearing-ratio and Htp rows, and the asphere result rows. No drawing here, so that the rules
// can be checked on their own.
#include "analysis/document/ParameterTables.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rg {

class CRugolithDoc;

inline constexpr double kViewMicroInchPerMicron = 39.37007874015748;
inline constexpr double kViewInchPerMm = 0.03937007874015748;

// How a one-row cell shows its record.
struct PlainCellRule {
    int precision = 3;
    int zeroWidthsLeft = 0;       // the decimal position moves left by this many widths of "0"
    int nameFractionPercent = 0;  // not 0: decimal x = name x + (decimal x - name x) x this / 100
    // Decimals of the exponent form a value takes where its own does not fit: in inch display no
    // more than the metric ones, since a unit's factor moves the exponent, not the digits that
    // carry the value (the decimals a fixed-form inch text gains for a small factor are no digits).
    int exponentPrecision = 3;
    double value = 0.0;           // in the display unit
    std::string unit;             // the record's unit, or a constant text in its place
};

// Name rules of a plain cell (names compared without case). The record itself is never changed:
// the constant shown in place of a unit (Pvc, Rvc, Phsc, Rhsc) is formatted here.
PlainCellRule PlainCellRuleFor(const ParameterEntry& entry, const CRugolithDoc& doc, bool metric);

// Decimals of the first row of a two-row cell: 3 in metric display; in inch display 2, or the
// more that carry what the metric text carries (5 for millimetres).
int AnnotatedCellPrecision(const ParameterEntry& entry, bool metric);
// Decimals of its exponent form: no more than the metric 3 (see PlainCellRule).
int AnnotatedCellExponentPrecision(const ParameterEntry& entry, bool metric);

// The 24 parameters drawn over two rows (exact, case-sensitive names).
bool IsTwoRowName(std::string_view name);

// Out of tolerance: above the upper limit, or below the lower one when bilateral. Only computed,
// toleranced records while highlighting is on.
bool IsOutOfTolerance(bool highlightOn, bool computed, bool toleranced, bool bilateral, double value, double upper,
                      double lower);

// Second-row text of a two-row parameter ("" for other names).
std::string AnnotationText(std::string_view name, const CRugolithDoc& doc, bool metric);
// Why a void or convexity parameter shows no value, as a short note after its annotation
// ("  - no void under the ball"); "" for computed rows, for other names and before an analysis.
std::string UncomputedNote(const ParameterEntry& entry, const CRugolithDoc& doc);
std::string BearingRatioAnnotation(const BearingRatioEntry& entry, bool metric);
std::string HtpAnnotation(const HtpEntry& entry);

// "%.*lf" or "%.*e" in the C locale; values that are not finite show as "-".
std::string FormatCellValue(double value, int precision, bool exponentForm);
// The value's text for room pixels, texts measured by width in the cell font: the cell's own form
// where it fits. Else, where "%.*e" (the form of the coefficient rows) is narrower, that form with
// exponentPrecision decimals, or as few fewer as let it fit the room in three quarters of the font
// (the drawing shrinks a value no further before it gets hard to read), the shortest when none
// does; otherwise the cell's own form, which the drawing shrinks. A value of many digits (a moment
// of a degenerate form fit) thus shows as a number one can read, not as digits in a tiny font.
std::string FitCellValue(double value, int precision, bool exponentForm, int exponentPrecision, int room,
                         const std::function<int(const std::string&)>& width);
// Characters before the decimal point; without one the length minus one, so that the last
// digit starts at the decimal position.
int DecimalLeadCount(const std::string& text);

// Rows that an asphere form removal adds to the layout (the coefficient count, bounded by the
// coefficient table, plus five).
int AsphereResultRowCount(const CRugolithDoc& doc);

// One asphere result row, made on the spot.
struct AsphereRow {
    ParameterEntry entry;
    bool exponentForm = false;
};
// The asphere rows in drawing order: clear aperture, radius, position, height, tilt, conic, then
// the coefficients (every second one with even terms only).
std::vector<AsphereRow> AsphereResultRows(const CRugolithDoc& doc);

} // namespace rg
