/*
 * Maps the chosen reference geometry and reduction choice to the dialog fields that are live. Each
 * call starts with every field off and both residual directions offered.
 */
#include "dialogs/rules/FormRemovalRules.h"

namespace rg {

GeometryEnabling GeometryEnablingFor(int geometry, bool clicked) {
    GeometryEnabling e;
    switch (geometry) {
    case 0: e.residuals = ResidualRadios::VerticalForced; break;
    case 3: e.radius = true; break;
    case 4:
        e.order = true;
        e.residuals = ResidualRadios::VerticalForced;
        break;
    case 5:
        e.cutoff = true;
        e.residuals = ResidualRadios::VerticalForced;
        break;
    case 6: e.asphere = true; break;
    case 7:
        e.freeForm = true;
        if (clicked) e.residuals = ResidualRadios::PerpendicularOff;
        break;
    // Line, arc and unknown geometries keep those defaults.
    default: break;
    }
    return e;
}

ReductionEnabling ReductionEnablingFor(int choice) {
    ReductionEnabling e;
    e.points = choice == 1;
    e.spacing = choice == 2;
    return e;
}

} // namespace rg
