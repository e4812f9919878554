#pragma once
// The arithmetic of the one-page report: where the profile, the bearing-ratio curves, the
// wavelength content and the parameter table go on a page, and how many table columns it takes.
#include "graphics/GraphPrimitives.h"

namespace rg {

class CRugolithDoc;

struct ReportPagePlan {
    bool portrait = false;  // only a page taller than wide; a square page is landscape
    GraphRect profile;      // P
    GraphRect curves;       // B, before it is shifted under the profile plot (portrait only)
    GraphRect spectrum;     // S, before its shift (portrait only)
    GraphRect table;        // T
    int columns = 4;
};

// The page's blocks in the drawing rectangle r (integer arithmetic, truncating).
ReportPagePlan PlanReportPage(const GraphRect& r, const CRugolithDoc& doc);

// Table columns of the report: 8 on a landscape page; on a portrait page 5 when the parameters
// plus twice the bearing-ratio and Htp rows reach 20, else 4.
int ReportTableColumns(const CRugolithDoc& doc, bool portrait);

// The block moved sideways by dx.
inline GraphRect ShiftedRect(const GraphRect& r, int dx) { return {r.left + dx, r.top, r.right + dx, r.bottom}; }

} // namespace rg
