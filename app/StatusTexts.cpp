/*
 * Builds status-pane texts from the document. The form text is formatted directly from the
 * document's fields. The filter text is taken from the document's own description while the
 * bandwidth-ratio flag is briefly forced on.
 */
#include "app/StatusTexts.h"

#include "analysis/document/RugolithDoc.h"
#include "platform/core/DisplayPrecision.h"
#include "platform/core/Numbers.h"

#include <cmath>

namespace rg {

std::string FormPaneText(const CRugolithDoc& doc) {
    // 1/25.4: lengths are kept in mm and multiplied for inch display, e.g. 2.5 mm gives 0.098425
    // in before rounding.
    constexpr double kInchPerMm = 0.03937007874015748;
    // Three decimals of a millimetre; in inches the decimals that carry as much.
    auto length = [&](const char* label, double mm) {
        return doc.Metric ? FormatC("%s (%.3lf mm)", label, mm)
                          : FormatC("%s (%.*lf in)", label, ImperialDecimals(4, 3, kInchPerMm), mm * kInchPerMm);
    };
    switch (doc.FormRemovalType) {
    case 0: return "Form: Datum";
    case 1: return "Form: Least Squares Line";
    case 2: return "Form: Least Squares Arc";
    case 3: return length("Form: Fixed Radius", doc.FixedRadiusMM);
    case 4: return FormatC("Form: Polynomial (Order: %d)", doc.PolynomialOrder);
    case 5: return length("Form: Filter", doc.FormFilterCutoffMM);
    case 6:
        if (doc.Asphere.RadiusMethod == 2) return "Form: Asphere (optimize)";
        // Dividing by a curvature this near zero would give a huge or infinite radius, so a fixed
        // text stands in.
        if (std::fabs(doc.Asphere.C_CurvatureMM) < 1e-100) return "Form: Asphere (R: 0.0)";
        return doc.Metric ? FormatC("Form: Asphere (R: %.3lf mm)", 1.0 / doc.Asphere.C_CurvatureMM)
                          : FormatC("Form: Asphere (R: %.*lf in)", ImperialDecimals(4, 3, kInchPerMm),
                                    kInchPerMm / doc.Asphere.C_CurvatureMM);
    // An unknown form-removal type leaves the pane empty.
    default: return {};
    }
}

std::string FilterPaneText(CRugolithDoc& doc) {
    const bool applied = doc.LsFilterApplied;
    doc.LsFilterApplied = true;
    doc.DescribeFormAndFilter();
    std::string text = doc.FilterText;
    // The saved flag is put back before the second rebuild; rebuilding first would leave the
    // document describing the forced state.
    doc.LsFilterApplied = applied;
    doc.DescribeFormAndFilter();
    return text;
}

} // namespace rg
