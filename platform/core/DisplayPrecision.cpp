#include "platform/core/DisplayPrecision.h"

#include "platform/core/Numbers.h"

#include <algorithm>
#include <cmath>

namespace rg {

int DecimalsForFactor(int decimals, double factor) {
    const double f = std::fabs(factor);
    if (!std::isfinite(f) || f == 0.0) return std::max(0, decimals);
    // The small allowance keeps factors of exact powers of ten (1, 0.001) from gaining a digit
    // through the rounding of log10.
    const int shift = static_cast<int>(std::ceil(-std::log10(f) - 1e-9));
    return std::clamp(decimals + shift, 0, 17);
}

int ImperialDecimals(int imperialDecimals, int metricDecimals, double inchFactor) {
    return std::max(imperialDecimals, DecimalsForFactor(metricDecimals, inchFactor));
}

namespace {

// The value rounded to the significant digits, as the C library rounds it.
double RoundedTo(double value, int digits) {
    double rounded = value;
    ParseDouble(FormatC("%.*e", digits - 1, value), rounded);
    return rounded;
}

} // namespace

std::string ShortestText(double value, int significantDigits) {
    if (!std::isfinite(value)) return FormatC("%.15g", value);
    if (value == 0.0) return "0";
    const int digits = std::clamp(significantDigits, 1, 17);
    const double magnitude = std::fabs(value);
    // Digits before the decimal point are part of the number, not of its precision: between
    // 1e-4 and 1e15 the text is written out ("750000", not "7.5e+005"), as %g would write it
    // with digits enough; outside, in %g's exponent form.
    const bool fixed = magnitude >= 1e-4 && magnitude < 1e15;
    const int integerDigits = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    const int precision = fixed ? std::max(digits, integerDigits) : digits;
    const double target = RoundedTo(value, precision);
    const auto text = [&](int n) {
        return fixed ? FormatC("%.*f", std::max(0, n - integerDigits), value) : FormatC("%.*g", n, value);
    };
    for (int n = 1; n < digits; ++n) {
        const std::string candidate = text(n);
        double back = 0.0;
        if (ParseDouble(candidate, back) && RoundedTo(back, precision) == target) return candidate;
    }
    return text(digits);
}

} // namespace rg
