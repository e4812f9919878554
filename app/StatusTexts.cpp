#include "app/StatusTexts.h"

#include "analysis/document/RugolithDoc.h"
#include "platform/core/Numbers.h"

#include <cmath>

namespace rg {

std::string FormPaneText(const CRugolithDoc& doc) {
    constexpr double kInchPerMm = 0.03937007874015748;
    auto length = [&](const char* metric, const char* inch, double mm) {
        return doc.Metric ? FormatC(metric, mm) : FormatC(inch, mm * kInchPerMm);
    };
    switch (doc.FormRemovalType) {
    case 0: return "Form: Datum";
    case 1: return "Form: Least Squares Line";
    case 2: return "Form: Least Squares Arc";
    case 3: return length("Form: Fixed Radius (%.3lf mm)", "Form: Fixed Radius (%.4lf in)", doc.FixedRadiusMM);
    case 4: return FormatC("Form: Polynomial (Order: %d)", doc.PolynomialOrder);
    case 5: return length("Form: Filter (%.3lf mm)", "Form: Filter (%.4lf in)", doc.FormFilterCutoffMM);
    case 6:
        if (doc.Asphere.RadiusMethod == 2) return "Form: Asphere (optimize)";
        if (std::fabs(doc.Asphere.C_CurvatureMM) < 1e-100) return "Form: Asphere (R: 0.0)";
        return length("Form: Asphere (R: %.3lf mm)", "Form: Asphere (R: %.4lf in)", 1.0 / doc.Asphere.C_CurvatureMM);
    default: return {};
    }
}

std::string FilterPaneText(CRugolithDoc& doc) {
    const bool applied = doc.LsFilterApplied;
    doc.LsFilterApplied = true;
    doc.DescribeFormAndFilter();
    std::string text = doc.FilterText;
    doc.LsFilterApplied = applied;
    doc.DescribeFormAndFilter();
    return text;
}

} // namespace rg
