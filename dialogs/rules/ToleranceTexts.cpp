/*
 * Builds the display strings for tolerance limits: the bearing-ratio and Htp read-only fields, the
 * tolerance dialog's name lines, and parameter list items. Metric texts print the stored values
 * directly. Imperial Htp texts convert through HeightToDisplay, and imperial parameter texts
 * multiply by InchFactor with ImperialLimitDecimals digits.
 */
#include "dialogs/rules/ToleranceTexts.h"

#include "interfaces/DisplayUnits.h"
#include "platform/core/DisplayPrecision.h"
#include "platform/core/Numbers.h"

namespace rg {

std::string FormatToleranceText(bool toleranced, bool bilateral, double lower, double upper) {
    if (!toleranced) return {};
    if (bilateral) return FormatC("(%.1lf %.1lf)", lower, upper);
    // A one-sided text always shows 0.0 as its lower limit, whatever lower holds.
    return FormatC("(0.0 %.1lf)", upper);
}

std::string FormatHtpToleranceText(bool toleranced, bool bilateral, double lowerUM, double upperUM, bool metric) {
    if (!toleranced) return {};
    // An upper limit alone is written alone, as the parameter lists write it: a "0.00" before it
    // would read as a lower limit.
    if (metric) {
        // The metric branch prints the stored µm unchanged; only the imperial branch below
        // converts.
        if (bilateral) return FormatC("%.2lf, %.2lf µm", lowerUM, upperUM);
        return FormatC("%.2lf µm", upperUM);
    }
    const double lower = units::HeightToDisplay(lowerUM, false);
    const double upper = units::HeightToDisplay(upperUM, false);
    if (bilateral) return FormatC("%.1lf, %.1lf µin", lower, upper);
    return FormatC("%.1lf µin", upper);
}

std::string BearingRatioToleranceName(double depthUM, double offsetPercent) {
    return FormatC("Dpt: %.2lf    Off: %.2lf", depthUM, offsetPercent);
}

std::string HtpToleranceName(double upperPercent, double lowerPercent) {
    // %% prints a literal percent sign: 10 and 40 give "Htp: 10.0% 40.0%".
    return FormatC("Htp: %.1lf%% %.1lf%%", upperPercent, lowerPercent);
}

int ImperialLimitDecimals(double inchFactor) {
    // The two decimals of the metric text, carried over into the inch unit.
    return DecimalsForFactor(2, inchFactor);
}

std::string FormatEntryText(const ParameterEntry& e, bool metric) {
    // A row without a tolerance shows only its name, in either unit system.
    if (!e.Toleranced) return e.Name;
    if (metric) {
        if (e.BilateralTol)
            return FormatC("%s (%.2lf%s, %.2lf%s)", e.Name, e.MetricLowerTolLimit, e.MetricUnit, e.MetricUpperTolLimit,
                           e.MetricUnit);
        return FormatC("%s (%.2lf%s)", e.Name, e.MetricUpperTolLimit, e.MetricUnit);
    }
    const int digits = ImperialLimitDecimals(e.InchFactor);
    // The stored limits are metric; the imperial ones are computed on the fly and never stored
    // here.
    const double lower = e.MetricLowerTolLimit * e.InchFactor;
    const double upper = e.MetricUpperTolLimit * e.InchFactor;
    // Each %.*lf takes the digits count as its precision, just before the value it formats.
    if (e.BilateralTol) return FormatC("%s (%.*lf%s, %.*lf%s)", e.Name, digits, lower, e.InchUnit, digits, upper, e.InchUnit);
    return FormatC("%s (%.*lf%s)", e.Name, digits, upper, e.InchUnit);
}

} // namespace rg
