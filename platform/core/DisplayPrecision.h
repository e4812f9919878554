#pragma once
// How many digits a shown number needs. A value shown in another unit (inches for millimetres,
// microinches for micrometres) must carry what the first unit's text carries, no less; and a
// number a field shows should be the shortest text that still means the value, not the noise of
// a unit conversion ("47.6000000000103").
#include <string>

namespace rg {

// Decimals that show value x factor with the resolution that `decimals` decimals give the value:
// decimals + ceil(-log10 |factor|), at least 0. Millimetres with 3 decimals need 5 in inches
// (factor 1/25.4); micrometres with 3 need 2 in microinches (factor 39.37).
int DecimalsForFactor(int decimals, double factor);

// The decimals of a value shown in inch units: the given inch decimals, or more where they
// would carry less than the metric text does.
int ImperialDecimals(int imperialDecimals, int metricDecimals, double inchFactor);

// The shortest text ("%g" style, C locale, three-digit exponents) that reads back to the value
// when both are rounded to the given significant digits: 0.4999999999999 -> "0.5" at 12 digits.
// Whole-number digits are never rounded away (1234567 stays "1234567" at 6 digits).
std::string ShortestText(double value, int significantDigits);

} // namespace rg
