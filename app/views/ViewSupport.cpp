#include "app/views/ViewSupport.h"

#include "analysis/document/RugolithDoc.h"
#include "resources/ViewIds.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace rg {

int DisplayKeyCommand(const QString& text) {
    if (text.size() != 1) return 0;
    switch (text.at(0).toUpper().unicode()) {
    case 'D': return view_ids::kDisplayDirect;
    case 'P': return view_ids::kDisplayPrimaryWaviness;
    case 'W': return view_ids::kDisplayWaviness;
    case 'R': return view_ids::kDisplayRoughness;
    default: return 0;
    }
}

QImage MakeViewImage(QSize size, const QWidget* resolutionSource, QColor fill) {
    const QSize s(std::max(1, size.width()), std::max(1, size.height()));
    QImage image(s, QImage::Format_RGB32);
    const int dpiX = resolutionSource ? resolutionSource->logicalDpiX() : 96;
    const int dpiY = resolutionSource ? resolutionSource->logicalDpiY() : 96;
    image.setDotsPerMeterX(static_cast<int>(std::lround(std::max(1, dpiX) / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(std::max(1, dpiY) / 0.0254)));
    image.fill(fill);
    return image;
}

QAction* AddCommandAction(QMenu& menu, int id, const QString& text, std::function<void()> onTrigger, bool checkable,
                          bool checked, bool enabled) {
    QAction* action = menu.addAction(text);
    action->setObjectName(QString::number(id));
    action->setCheckable(checkable);
    if (checkable) action->setChecked(checked);
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, action, [f = std::move(onTrigger)] { if (f) f(); });
    return action;
}

void LayoutResultGraphArea(const GraphRect& r, CClickableProfileGraph& graph, const CRugolithDoc& doc, bool printing) {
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
    graph.yGridStep = doc.ProfileYGridSpacingUM;
    graph.firstYGridLine = doc.ProfileYGridStartUM;
    graph.yMaximum = doc.ProfileYMaxUM;
    graph.yMinimum = doc.ProfileYMinUM;
    graph.showXValuesAtGridlines = doc.ShowXAxisValues;
    graph.interactionMode = doc.CursorDisplayType == 0 ? CClickableProfileGraph::kCursorMode
                                                       : CClickableProfileGraph::kSelectionBoxMode;
    // A user grid step the graph cannot use falls back to the automatic grid.
    if (!graph.autoYGrid && !(std::isfinite(graph.yGridStep) && graph.yGridStep > 0.0)) graph.autoYGrid = true;

    if (!graph.xRangeHeld) {
        if (doc.ProfilesFiltered && doc.ProfileType != 5) {
            graph.xMinimum = doc.DisplayXMinMM;
            graph.xMaximum = doc.DisplayXMaxMM;
        } else {
            graph.xMinimum = doc.ProfileXMinMM;
            graph.xMaximum = doc.ProfileXMaxMM;
        }
    }

    double peak = 10.0, valley = 10.0;
    if (doc.ProfilesFiltered) {
        const bool direct = doc.ProfileType == 5;
        peak = direct ? doc.RawHighestPeak.Value : doc.PrimaryHighestPeak.Value;
        valley = direct ? doc.RawDeepestValley.Value : doc.PrimaryDeepestValley.Value;
        if (!std::isfinite(peak)) peak = 10.0;
        if (!std::isfinite(valley)) valley = 10.0;
        if (!(peak - (-valley) > 1e-9)) {
            const double level = 0.5 * (peak - valley);
            peak = level + 1.0;
            valley = -(level - 1.0);
        }
    }
    graph.SetYAxis(doc.ProfileAutoScale, -valley, peak);
}

int ResultTitleHeight(const GraphRect& r, const GraphRect& plot, const GraphRect& xBand, bool report) {
    const int height = report ? xBand.Height() * 60 / 100 : std::min((plot.top - r.top) / 3, r.Width() / 20);
    return std::max(1, height);
}

} // namespace rg
