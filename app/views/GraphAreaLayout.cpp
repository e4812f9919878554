#include "app/views/GraphAreaLayout.h"

#include "analysis/document/RugolithDoc.h"

#include <cmath>

namespace rg {

void LayoutGraphAreaFromDocument(const GraphRect& r, CClickableProfileGraph& graph, const CRugolithDoc& doc,
                                 bool printing, const std::function<void(const GraphRect& plot)>& beforeYAxis) {
    const int w = r.Width();
    const int h = r.Height();
    const int m = printing ? w * 7 / 100 : w * 15 / 100;
    GraphRect plot{r.left + m, r.top + h * 20 / 100, r.right - w * 3 / 100, r.top + h * 90 / 100};
    if (plot.Height() * 45 / 100 < m) plot.left = r.left + plot.Height() * 45 / 100;
    graph.plotRect = plot;
    graph.xLabelBand = {plot.left, plot.bottom + 2, plot.right, plot.bottom + plot.Height() / 10};
    graph.yLabelBand = {r.left + (plot.left - r.left) * 5 / 100, plot.top, plot.left - 1, plot.bottom};

    graph.microX = doc.ShortProfile;
    graph.metric = doc.Metric;
    graph.autoYGrid = doc.ProfileAutoYSpacing;
    const double step = doc.ProfileYGridSpacingUM;
    if (std::isfinite(step) && step > 0.0) graph.yGridStep = step;
    else graph.autoYGrid = true;  // no usable step of the user's: the graph picks one
    if (std::isfinite(doc.ProfileYGridStartUM)) graph.firstYGridLine = doc.ProfileYGridStartUM;
    graph.yMaximum = std::isfinite(doc.ProfileYMaxUM) ? doc.ProfileYMaxUM : 10.0;
    graph.yMinimum = std::isfinite(doc.ProfileYMinUM) ? doc.ProfileYMinUM : -10.0;
    graph.showXValuesAtGridlines = doc.ShowXAxisValues;
    graph.interactionMode = doc.CursorDisplayType == 0 ? CClickableProfileGraph::kCursorMode
                                                       : CClickableProfileGraph::kSelectionBoxMode;

    if (!graph.xRangeHeld) {
        if (doc.ProfilesFiltered && doc.ProfileType != 5) {
            graph.xMinimum = doc.DisplayXMinMM;
            graph.xMaximum = doc.DisplayXMaxMM;
        } else {
            graph.xMinimum = doc.ProfileXMinMM;
            graph.xMaximum = doc.ProfileXMaxMM;
        }
    }

    if (beforeYAxis) beforeYAxis(plot);

    double peak = 10.0, valley = 10.0;
    if (doc.ProfilesFiltered) {
        const bool direct = doc.ProfileType == 5;
        const FlaggedValue& p = direct ? doc.RawHighestPeak : doc.PrimaryHighestPeak;
        const FlaggedValue& v = direct ? doc.RawDeepestValley : doc.PrimaryDeepestValley;
        peak = p.Valid && std::isfinite(p.Value) ? p.Value : 0.0;
        valley = v.Valid && std::isfinite(v.Value) ? v.Value : 0.0;
        if (!(peak - (-valley) > 1e-9)) {
            const double level = 0.5 * (peak - valley);
            peak = level + 1.0;
            valley = -(level - 1.0);
        }
    }
    graph.SetYAxis(doc.ProfileAutoScale, -valley, peak);
}

} // namespace rg
