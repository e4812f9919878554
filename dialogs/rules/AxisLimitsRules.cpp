/*
 * Formats a preview axis's stored limits as the dialog's texts and reads typed texts back. Both
 * directions use a per-axis factor: mm to inches for x, µm to µin for y, and 1 in metric display.
 */
#include "dialogs/rules/AxisLimitsRules.h"

#include "platform/core/DisplayPrecision.h"
#include "platform/core/Numbers.h"
#include "platform/core/TypedNumbers.h"

#include <utility>

namespace rg {
namespace {

// Display unit per stored unit.
double ToDisplay(PreviewAxis axis, bool metric) {
    if (metric) return 1.0;
    return axis == PreviewAxis::X ? 0.03937007874015748 : 39.37007874015748;
}
// This is the inverse of ToDisplay: 25.4 mm per inch and 0.0254 µm per µin.
double FromDisplay(PreviewAxis axis, bool metric) {
    if (metric) return 1.0;
    return axis == PreviewAxis::X ? 25.4 : 0.0254;
}

} // namespace

AxisLimitsTexts AxisLimitsTextsFor(PreviewAxis axis, double maximum, double minimum, bool metric) {
    AxisLimitsTexts t;
    const bool x = axis == PreviewAxis::X;
    t.title = x ? "X Axis Limits" : "Y Axis Limits";
    // Three decimals of the metric unit; in inches and microinches the decimals that carry as
    // much (five and two).
    const int decimals = metric ? 3 : ImperialDecimals(x ? 4 : 2, 3, ToDisplay(axis, metric));
    const double f = ToDisplay(axis, metric);
    t.maximum = FormatC("%.*lf", decimals, maximum * f);
    t.minimum = FormatC("%.*lf", decimals, minimum * f);
    t.maximumUnit = t.minimumUnit = x ? (metric ? "mm" : "in") : (metric ? "µm" : "µin");
    return t;
}

bool AxisLimitsFromTexts(PreviewAxis axis, const AxisLimitsTexts& texts, bool metric,
                         const std::function<bool()>& convertMinimumToNegative, double& maximum, double& minimum) {
    double hi = 0.0, lo = 0.0;
    if (!ParseTypedNumber(texts.maximum, hi) || !ParseTypedNumber(texts.minimum, lo)) return false;
    // Ordering comes before the question, so only a minimum still positive after the swap is
    // offered for negation. A null callback asks nothing.
    if (hi < lo) std::swap(hi, lo);
    if (lo > 0.0 && convertMinimumToNegative && convertMinimumToNegative()) lo = -lo;
    // Widening happens in display units: inch x limits of 2 and 2 become 3 and 2 in, stored as
    // 76.2 and 50.8 mm.
    if (hi == lo) hi += 1.0;
    const double f = FromDisplay(axis, metric);
    maximum = hi * f;
    minimum = lo * f;
    return true;
}

} // namespace rg
