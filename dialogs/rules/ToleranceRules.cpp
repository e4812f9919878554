/*
 * Turns what a tolerance editor returns into a table row's flags and stored limits, and builds the
 * edit that a row opens with. ApplyType maps the dialog's type onto the row's two flags. Each
 * Apply function then settles equal or crossed limits by its own table's rule and converts display
 * units to stored ones. The three Edit functions convert back the other way.
 */
#include "dialogs/rules/ToleranceRules.h"

#include "interfaces/DisplayUnits.h"

#include <algorithm>
#include <utility>

namespace rg {
namespace {

// Writes through references, so only the flags the type names are changed.
void ApplyType(int type, bool& toleranced, bool& bilateral) {
    switch (type) {
    case kNoTolerance: toleranced = false; break;  // the bilateral flag is kept for a later edit
    case kUpperLimitOnly: toleranced = true; bilateral = false; break;
    case kUpperAndLower: toleranced = true; bilateral = true; break;
    default: break;  // no type chosen: the flags stay
    }
}

double Percent(double value) { return std::clamp(value, 0.0, 100.0); }

} // namespace

int ToleranceTypeOf(bool toleranced, bool bilateral) {
    if (!toleranced) return kNoTolerance;
    return bilateral ? kUpperAndLower : kUpperLimitOnly;
}

void ApplyBearingRatioTolerance(const ToleranceEdit& edit, BearingRatioEntry& row) {
    row.HighlightIfOut = edit.highlight;
    double lower = Percent(edit.lower);
    double upper = Percent(edit.upper);
    ApplyType(edit.type, row.Toleranced, row.BilateralTol);
    // The one-sided check tests the edit's type, not the row's flags, so lower is forced to 0 only
    // when type 1 was chosen.
    if (edit.type == kUpperLimitOnly) lower = 0.0;
    if (row.Toleranced && row.BilateralTol) {
        // Examples: 50 and 50 become 49 and 50; 0 and 0 become 0 and 1; 100 and 100 become 99 and
        // 100.
        if (lower == upper) {
            if (lower == 100.0) lower = 99.0;
            else if (lower != 0.0) lower = lower - 1.0;
            else upper = 1.0;
        }
        // The swap follows the parting, so the parted pair is still in ascending order.
        if (upper < lower) std::swap(lower, upper);
    }
    row.MetricLowerTolLimit = lower;
    row.MetricUpperTolLimit = upper;
}

void ApplyHtpTolerance(const ToleranceEdit& edit, bool metric, HtpEntry& row) {
    row.HighlightIfOut = edit.highlight;
    double lower = edit.lower;
    double upper = edit.upper;
    ApplyType(edit.type, row.Toleranced, row.BilateralTol);
    if (edit.type == kUpperLimitOnly) lower = 0.0;
    // This runs for every type, even type 0. Example: 2.0 and 2.0 become 2.0 and 2.1 in the shown
    // unit before conversion.
    if (upper == lower) upper += 0.1;  // in display units, as shown
    if (upper < lower) std::swap(lower, upper);
    row.LowerTolLimitUM = units::HeightFromDisplay(lower, metric);
    row.UpperTolLimitUM = units::HeightFromDisplay(upper, metric);
}

void ApplyParameterTolerance(const ToleranceEdit& edit, bool metric, ParameterEntry& row) {
    row.HighlightIfOut = edit.highlight;
    ApplyType(edit.type, row.Toleranced, row.BilateralTol);
    // An InchFactor of 0 is treated as 1, so the division below never divides by zero.
    const double factor = (metric || row.InchFactor == 0.0) ? 1.0 : row.InchFactor;
    double lower = edit.lower / factor;
    double upper = edit.upper / factor;
    // Crossed limits would put every value out of tolerance.
    if (row.Toleranced && row.BilateralTol && upper < lower) std::swap(lower, upper);
    row.MetricLowerTolLimit = lower;
    row.MetricUpperTolLimit = upper;
}

ToleranceEdit BearingRatioToleranceEdit(const BearingRatioEntry& row) {
    return {ToleranceTypeOf(row.Toleranced, row.BilateralTol), row.MetricLowerTolLimit, row.MetricUpperTolLimit,
            row.HighlightIfOut};
}

ToleranceEdit HtpToleranceEdit(const HtpEntry& row, bool metric) {
    return {ToleranceTypeOf(row.Toleranced, row.BilateralTol), units::HeightToDisplay(row.LowerTolLimitUM, metric),
            units::HeightToDisplay(row.UpperTolLimitUM, metric), row.HighlightIfOut};
}

ToleranceEdit ParameterToleranceEdit(const ParameterEntry& row, bool metric) {
    // For a non-zero InchFactor, multiplying undoes the division in ApplyParameterTolerance; this
    // function applies no guard for 0.
    const double factor = metric ? 1.0 : row.InchFactor;
    return {ToleranceTypeOf(row.Toleranced, row.BilateralTol), row.MetricLowerTolLimit * factor,
            row.MetricUpperTolLimit * factor, row.HighlightIfOut};
}

} // namespace rg
