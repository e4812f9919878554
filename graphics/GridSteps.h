#pragma once
// Rounded ("nice") axis steps: a range r gives the power of ten p below it and the leading
// factor f = r / p in [1, 10); a table picks the step p x factor for f.
namespace rg {

enum class NiceStepTable {
    RoundRange, // rounding an axis range: 2, 1, 0.5, 0.2, 0.1
    AutoYGrid,  // y grid lines:          1, 0.5, 0.5, 0.2, 0.05
    AutoXGrid,  // x grid lines:          1, 0.5, 0.2, 0.1, 0.05
};

// The leading factor's step multiplier for f (rows f > 7, 5 < f <= 7, 2 < f <= 5, 1 < f <= 2, f <= 1).
double NiceStepFactor(double f, NiceStepTable table);

// Step for a positive finite range; false (step untouched) for zero, negative, NaN or infinite
// ranges, or ranges so small or large that the step would not be a normal double.
bool NiceStep(double range, NiceStepTable table, double& step);

// floor(minimum / step) x step; false when the step or the result is not usable.
bool FirstGridLine(double minimum, double step, double& first);

} // namespace rg
