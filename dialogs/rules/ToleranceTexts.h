#pragma once
// The texts that show a row's tolerance: the read-only fields of the bearing-ratio and Htp
// pages, the name line of the tolerance dialog, and the parameter lists' item texts. Every text
// is built to its full length, however large a limit read from a settings file may be.
#include "analysis/document/ParameterTables.h"

#include <string>

namespace rg {

// Bearing-ratio limits (%): "(lower upper)" with one decimal, "(0.0 upper)" one-sided, "" without.
std::string FormatToleranceText(bool toleranced, bool bilateral, double lower, double upper);

// Htp limits (µm): "lower, upper µm" with two decimals, or in µin with one; an upper limit alone
// as "upper µm" (as FormatEntryText writes it); "" without.
std::string FormatHtpToleranceText(bool toleranced, bool bilateral, double lowerUM, double upperUM, bool metric);

// The name line of the tolerance dialog for a bearing-ratio row and an Htp row.
std::string BearingRatioToleranceName(double depthUM, double offsetPercent);
std::string HtpToleranceName(double upperPercent, double lowerPercent);

// A parameter list item: the name, then the limits and unit in brackets when toleranced,
// lower first when bilateral ("Ra (0.10µm, 0.80µm)"). Imperial limits are multiplied by the
// row's InchFactor and shown with ImperialLimitDecimals digits.
std::string FormatEntryText(const ParameterEntry& entry, bool metric);

// The decimals that carry what the metric text's two carry: one for µin, two for counts per
// inch and plain numbers, four for inches, five for square inches.
int ImperialLimitDecimals(double inchFactor);

} // namespace rg
