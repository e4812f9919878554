/*
 * Puts the two percentage bounds of an Htp row or a valley fit in order, in place, through their
 * references; neither function returns a value.
 */
#include "dialogs/rules/PercentageRules.h"

#include <utility>

namespace rg {

void NormaliseHtpPercentages(double& upper, double& lower) {
    if (upper > lower) std::swap(upper, lower);
    else if (upper == lower) lower -= 10.0;
}

void NormaliseValleyPercents(double& upper, double& lower) {
    if (upper != lower) {
        if (upper < lower) lower = upper;
    } else if (lower > 0.0 && upper < 100.0) {
        lower -= 1.0;
    } else {
        upper = 90.0;
        lower = 10.0;
    }
}

} // namespace rg
