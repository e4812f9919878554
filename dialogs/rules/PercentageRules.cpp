#include "dialogs/rules/PercentageRules.h"

#include <algorithm>
#include <utility>

namespace rg {

void NormaliseHtpPercentages(double& upper, double& lower) {
    if (upper == lower) lower = std::max(lower - 10.0, 0.0);
    if (upper > lower) std::swap(upper, lower);
}

void NormaliseValleyPercents(double& upper, double& lower) {
    if (upper != lower && upper < lower) lower = upper;
    // Also after the pull-down: a valley region of zero width has no line to fit.
    if (upper == lower) {
        if (lower > 0.0 && upper < 100.0) {
            lower -= 1.0;
        } else {
            upper = 90.0;
            lower = 10.0;
        }
    }
}

} // namespace rg
