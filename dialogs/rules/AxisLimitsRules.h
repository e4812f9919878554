#pragma once
// The limits of a preview axis as the axis-limits dialog shows and returns them: a title, two
// texts and their units; back in the stored units (mm for x, µm for y) with the limits put in
// order, a positive minimum made negative on request and an empty range widened.
#include <functional>
#include <string>

namespace rg {

enum class PreviewAxis { X, Y };

struct AxisLimitsTexts {
    std::string title;
    std::string maximum, minimum;
    std::string maximumUnit, minimumUnit;
};

inline constexpr const char* kConvertMinimumToNegativeText = "Convert minimum to negative?";

// x: "X Axis Limits", "%.3lf" mm or "%.4lf" in; y: "Y Axis Limits", "%.3lf" µm or "%.2lf" µin.
AxisLimitsTexts AxisLimitsTextsFor(PreviewAxis axis, double maximum, double minimum, bool metric);

// Reads the texts (typed numbers, TypedNumbers.h) back into maximum and minimum (mm or µm):
// swapped when the maximum is below the minimum; a minimum above 0 negated when the question says
// so; equal limits get a maximum 1 display unit higher. False, limits untouched, when a text is
// not a number.
bool AxisLimitsFromTexts(PreviewAxis axis, const AxisLimitsTexts& texts, bool metric,
                         const std::function<bool()>& convertMinimumToNegative, double& maximum, double& minimum);

} // namespace rg
