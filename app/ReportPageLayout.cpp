/*
 * Splits a report page into blocks: landscape puts the profile in the upper half and the table
 * below; portrait, indented a twentieth, stacks profile, curves beside spectrum, then table.
 */
#include "app/ReportPageLayout.h"

#include "analysis/document/RugolithDoc.h"

namespace rg {

int ReportTableColumns(const CRugolithDoc& doc, bool portrait) {
    if (!portrait) return 8;
    // 10 parameters, 3 bearing-ratio and 2 Htp rows give 20, so 5.
    const int rows = doc.WorkingParameterCount + 2 * (doc.SelectedBearingRatioCount + doc.SelectedHtpCount);
    return rows >= 20 ? 5 : 4;
}

ReportPagePlan PlanReportPage(const GraphRect& page, const CRugolithDoc& doc) {
    ReportPagePlan plan;
    GraphRect r = page;
    const int w = r.Width(), h = r.Height();
    plan.portrait = h > w;
    plan.columns = ReportTableColumns(doc, plan.portrait);
    if (!plan.portrait) {
        plan.profile = {r.left, r.top + (h / 2) / 10, r.right, r.top + h / 2};
        plan.table = {r.left, plan.profile.bottom + (h / 2) / 10, r.right, r.bottom};
        return plan;
    }
    r.left += w / 20;
    plan.profile = {r.left, r.top + (h / 4) / 10, r.right, r.top + h / 4};
    const int ph = plan.profile.Height();
    const int top = plan.profile.bottom + ph / 20;
    // Curves and spectrum each take 45% of the width, flush left and right: 1000 wide leaves a 100
    // gap.
    plan.curves = {r.left, top, r.left + (r.right - r.left) * 45 / 100, top + ph};
    plan.spectrum = {r.right - plan.curves.Width(), top, r.right, top + ph};
    plan.table = {r.left, plan.curves.bottom + ph / 8, r.right, r.bottom};
    return plan;
}

} // namespace rg
