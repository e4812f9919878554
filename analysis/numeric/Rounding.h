#pragma once
// Lengths become point counts, and positions pixels, by rounding halves away from zero.
#include <climits>
#include <cmath>

namespace rg {

inline int RoundHalfAway(double value) {
    if (!(value == value)) return 0;  // NaN
    const double r = value < 0.0 ? value - 0.5 : value + 0.5;
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);  // truncation toward zero
}

} // namespace rg
