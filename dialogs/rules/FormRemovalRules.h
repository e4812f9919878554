#pragma once
// The form removal dialog's rules: which fields each reference geometry uses, how it sets the
// residual direction, and which data-set reduction field is live.

namespace rg {

// The orders the dialog passes; the command stores at most 99, the highest the analysis fits.
inline constexpr int kMinPolynomialOrder = 0;
inline constexpr int kMaxDialogPolynomialOrder = 100;

enum class ResidualRadios {
    Both,            // both directions offered
    VerticalForced,  // perpendicular unchecked and disabled, vertical checked
    PerpendicularOff // perpendicular disabled, vertical enabled, checks left as they are
};

struct GeometryEnabling {
    bool order = false;     // the polynomial order field and its label
    bool cutoff = false;    // the spline filter cutoff and its unit
    bool radius = false;    // fixed radius, its unit and the convex box
    bool asphere = false;   // the asphere Configure button
    bool freeForm = false;  // the free-form Configure button
    ResidualRadios residuals = ResidualRadios::Both;
};
// geometry 0 none, 1 line, 2 arc, 3 fixed radius, 4 polynomial, 5 spline filter, 6 asphere,
// 7 free form. clicked: the user chose it now (the free form then takes the perpendicular
// button away; on opening it leaves both).
GeometryEnabling GeometryEnablingFor(int geometry, bool clicked);

struct ReductionEnabling {
    bool points = false;   // 0 all points, 1 about N points, 2 a spacing
    bool spacing = false;
};
ReductionEnabling ReductionEnablingFor(int choice);

} // namespace rg
