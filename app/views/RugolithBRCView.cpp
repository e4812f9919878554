/*
 * Draws the bearing-ratio pane in four modes chosen by BrcAdfType: 0 is the bearing-ratio curve, 1
 * the amplitude density, 2 both, and 3 the roughness probability plot. DrawCurveFrame lays out the
 * height axis from the document's profile settings. It then either copies that layout into the
 * probability graph or fixes the X axis at 0 to 100 %. DrawCurves plots the document's arrays into
 * whichever graph is active, and Draw runs frame, graph and curves in that order. Copy is handled
 * here, while other menu and double-click commands are raised to the handler.
 */
#include "app/views/RugolithBRCView.h"
#include "app/views/GraphAreaLayout.h"

#include "analysis/document/RugolithDoc.h"
#include "resources/ViewIds.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace rg {

namespace {

QPen SolidPen(const QColor& colour, int width) {
    QPen pen(colour);
    pen.setWidth(width);
    pen.setStyle(Qt::SolidLine);
    return pen;
}

// Profile types 4 and 6 count as roughness and 0 and 1 as primary. Any other type matches neither,
// so DrawCurves draws nothing and FirstTitle says Primary Profile.
bool RoughnessType(const CRugolithDoc& doc) { return doc.ProfileType == 4 || doc.ProfileType == 6; }
bool PrimaryType(const CRugolithDoc& doc) { return doc.ProfileType == 0 || doc.ProfileType == 1; }

} // namespace

CRugolithBRCView::CRugolithBRCView(CRugolithDoc& doc, QWidget* parent) : CGraphViewBase(doc, parent) {
    setObjectName(QString::fromLatin1(view_ids::kBrcViewName));
}

QString CRugolithBRCView::FirstTitle(const CRugolithDoc& doc) {
    // In probability mode only a roughness profile gets a first title. The second title is empty
    // in that mode through SecondTitle's default.
    if (doc.BrcAdfType == 3) return RoughnessType(doc) ? QStringLiteral("Roughness Probability Plot") : QString();
    return RoughnessType(doc) ? QStringLiteral("Roughness Profile") : QStringLiteral("Primary Profile");
}

QString CRugolithBRCView::SecondTitle(const CRugolithDoc& doc) {
    switch (doc.BrcAdfType) {
    case 0: return QStringLiteral("Bearing Ratio Curve");
    case 1: return QStringLiteral("Amplitude Distribution Function");
    case 2: return QStringLiteral("Bearing Ratio and Amplitude Distribution");
    default: return QString();
    }
}

void CRugolithBRCView::DrawCurveFrame(QPainter& painter, const QRect& rect, bool titles) {
    const CRugolithDoc& doc = Document();
    const GraphRect r = ToGraphRect(rect);
    // Lays out curve_ the same way the profile graph is laid out from the document, which keeps
    // both panes' height axes in line. The mode-specific settings below are applied afterwards, so
    // they override the layout's X axis.
    LayoutGraphAreaFromDocument(r, curve_, doc, false);
    curve_.backgroundColour = Background();
    // The probability graph takes the curve graph's rectangles and height axis rather than laying
    // itself out. Its top label band mirrors the X label band above the plot, one pixel clear of
    // the plot's top. Example: with plot top 100 and an X band 20 high, it spans 79 to 99.
    if (doc.BrcAdfType == 3) {
        probability_.plotRect = curve_.plotRect;
        probability_.xLabelBand = curve_.xLabelBand;
        probability_.yLabelBand = curve_.yLabelBand;
        probability_.yMaximum = curve_.yMaximum;
        probability_.yMinimum = curve_.yMinimum;
        probability_.yScale = curve_.yScale;
        probability_.yGridStep = curve_.yGridStep;
        probability_.firstYGridLine = curve_.firstYGridLine;
        probability_.metric = curve_.metric;
        const GraphRect& x = curve_.xLabelBand;
        probability_.topLabelBand = {x.left, curve_.plotRect.top - 1 - x.Height(), x.right, curve_.plotRect.top - 1};
    } else {
        // Ratios run over a fixed 0 to 100 % with a grid line every 10 %, whole-number labels and
        // a linear scale.
        curve_.customUnits = true;
        curve_.unitsText = QStringLiteral("%");
        // Ratios are never shown in micrometres, whatever the profile's length.
        curve_.microX = false;
        curve_.autoXPrecision = false;
        curve_.xPrecision = 0;
        curve_.xMinimum = 0.0;
        curve_.xMaximum = 100.0;
        curve_.xGridStep = 10.0;
        curve_.firstXGridLine = 0.0;
        curve_.autoXGrid = false;
        curve_.logarithmicX = false;
    }
    // Without titles only the layout is done; the caller draws the graph and curves.
    if (!titles) return;
    const GraphRect& plot = curve_.plotRect;
    painter.save();
    painter.setFont(MakeArialFont(ResultTitleHeight(r, plot, curve_.xLabelBand, report), QFont::Normal, true));
    painter.setPen(QColor(0, 0, 0));
    const int centre = (plot.left + plot.right) / 2;
    // The first baseline sits 35 % of the way down the space above the plot, or 45 % in a report;
    // the second sits at 70 %. Example: with 100 pixels above the plot on screen, the baselines
    // are 35 and 70 pixels below the top.
    const int space = plot.top - r.top;
    DrawAlignedText(painter, centre, r.top + space * (report ? 45 : 35) / 100, FirstTitle(doc), HAlign::Centre,
                    VAlign::Baseline);
    DrawAlignedText(painter, centre, r.top + space * 70 / 100, SecondTitle(doc), HAlign::Centre, VAlign::Baseline);
    painter.restore();
}

void CRugolithBRCView::DrawCurves(QPainter& painter) {
    const CRugolithDoc& doc = Document();
    // Nothing is plotted before the profiles are filtered, though Draw still shows the frame and
    // titles.
    if (!doc.ProfilesFiltered) return;
    // The curve graph's frame pen width, also in probability mode where the curve graph is not drawn.
    const int pen = std::max(1, DeviceDpi(painter) / 300);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    const int type = doc.BrcAdfType;
    // Each profile kind uses its own arrays, and only when its bearing results are valid. A
    // primary profile in mode 3 draws nothing. The count is clamped to 0..kMaxProfilePoints, so a
    // negative count plots no points.
    if (PrimaryType(doc) && doc.PrimaryBearingValid) {
        const int n = std::clamp(doc.PrimaryBearingCount, 0, kMaxProfilePoints);
        // The density is drawn first so that, in mode 2, the bearing-ratio curve is painted over
        // it.
        if (type == 1 || type == 2) {
            // The density is not monotonic: every point is drawn rather than a bisected range.
            painter.setPen(SolidPen(QColor(128, 128, 192), pen));
            curve_.PlotXYVisible(painter, doc.PrimaryAmplitudeDensity, doc.PrimaryBearingCurveHeights, n, true);
        }
        if (type == 0 || type == 2) {
            painter.setPen(SolidPen(QColor(0, 0, 128), pen));
            curve_.PlotXYVisible(painter, doc.PrimaryBearingCurveRatios, doc.PrimaryBearingCurveHeights, n, false);
        }
    } else if (RoughnessType(doc) && doc.RoughnessBearingValid) {
        const int n = std::clamp(doc.RoughnessBearingCount, 0, kMaxProfilePoints);
        if (type == 1 || type == 2) {
            painter.setPen(SolidPen(QColor(128, 128, 128), pen));
            curve_.PlotXYVisible(painter, doc.RoughnessAmplitudeDensity, doc.RoughnessBearingCurveHeights, n, true);
        }
        if (type == 0 || type == 2) {
            // RkResults[1..6] supply Rpk, Rvk, Mr1, Mr2 and the upper and lower core heights. The
            // six points are (0, u+Rpk), (Mr1, u), (0, u) and (100, l), (Mr2, l), (100, l−Rvk).
            // Each three-point half is filled as a triangle, the second starting at offset 3. All
            // of this is drawn before the black curve, which stays on top.
            if (doc.ShowRkLines && doc.RkValid) {
                const double rpk = doc.RkResults[1], rvk = doc.RkResults[2];
                const double mr1 = doc.RkResults[3], mr2 = doc.RkResults[4];
                const double u = doc.RkResults[5], l = doc.RkResults[6];
                const double x[6] = {0.0, mr1, 0.0, 100.0, mr2, 100.0};
                const double y[6] = {u + rpk, u, u, l, l, l - rvk};
                painter.setPen(SolidPen(QColor(0, 192, 0), pen));
                curve_.PlotXYVisible(painter, x, y, 6, true);
                painter.setBrush(QColor(0, 255, 0));
                curve_.FillPolygon(painter, x, y, 3);
                curve_.FillPolygon(painter, x + 3, y + 3, 3);
                painter.setBrush(Qt::NoBrush);
            }
            painter.setPen(SolidPen(QColor(0, 0, 0), pen));
            curve_.PlotXYVisible(painter, doc.RoughnessBearingCurveRatios, doc.RoughnessBearingCurveHeights, n, false);
        }
        // Probability mode plots each height against its normal quantile. When Rk lines are shown
        // and the Rxq fit is valid, it adds the two fit lines, dark red for a non-zero
        // RxqMethodUsed and dark green otherwise.
        if (type == 3) {
            painter.setPen(SolidPen(QColor(0, 0, 0), pen));
            probability_.PlotPoints(painter, doc.RoughnessNormalQuantiles, doc.RoughnessBearingCurveHeights, n);
            if (doc.ShowRkLines && doc.RxqValid) {
                painter.setPen(SolidPen(doc.RxqMethodUsed != 0 ? QColor(128, 0, 0) : QColor(0, 128, 0),
                                        probability_.framePenWidth));
                probability_.DrawFitLines(painter, doc.RxqRpq, doc.RxqIntercept1, doc.RxqRvq, doc.RxqIntercept2);
            }
        }
    }
    painter.restore();
}

void CRugolithBRCView::Draw(QPainter& painter, const QRect& r) {
    DrawCurveFrame(painter, r, true);
    // The active graph is drawn with a white brush inside a save/restore, so the curves after it
    // start with the caller's painter state and lie over the grid.
    painter.save();
    painter.setBrush(Qt::white);
    if (Document().BrcAdfType == 3) probability_.Draw(painter);
    else curve_.Draw(painter);
    painter.restore();
    DrawCurves(painter);
}

void CRugolithBRCView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const CRugolithDoc& doc = Document();
    // The band is tested on curve_ in every mode. In probability mode it is the same band, copied
    // in DrawCurveFrame.
    if (curve_.yLabelBand.ContainsInclusive(p.x(), p.y())) {
        // The shared height axis is changed through the profile's own dialog.
        Raise(view_ids::kProfileYScaling);
    } else if (doc.BrcAdfType == 3 && RoughnessType(doc) && doc.PrimaryBearingValid) {
        if (adjustRxq_) adjustRxq_();
    }
    // The base handler runs after every double click, whether or not it was used here.
    QWidget::mouseDoubleClickEvent(event);
}

void CRugolithBRCView::FillContextMenu(QMenu& menu) {
    menu.setObjectName(QStringLiteral("CurveContext"));
    const auto state = [this](int id) { return ContextCommandState(id); };
    const auto run = [this](int id) { RunContextCommand(id); };
    rg::FillContextMenu(menu,
                        {{view_ids::kEditCopy, "&Copy\tCtrl+C"},
                         {view_ids::kHideThisGraph, "&Hide this graph"},
                         {0, nullptr},
                         {view_ids::kAmplitudeDistribution, "&Amplitude Distribution"},
                         {view_ids::kBearingRatio, "&Bearing Ratio"},
                         {view_ids::kAdfAndBrc, "A&DF && BRC"},
                         {view_ids::kProbabilityGraph, "&Probability Graph"},
                         {view_ids::kShowRkLines, "Show Rk / Rq &Lines"},
                         {0, nullptr}},
                        state, run);
    // Units go in a submenu here, whereas the parameter pane adds them straight to its menu.
    QMenu* units = menu.addMenu(QStringLiteral("Units"));
    AddUnitChoice(*units, state, run);
    menu.addSeparator();
    rg::FillContextMenu(menu, {{view_ids::kProperties, "Propert&ies"}}, state, run);
}

// Only Copy is answered here, always as {true, false}. Returning false hands every other id back
// to the caller.
bool CRugolithBRCView::OwnCommandState(int id, CommandState& state) const {
    if (id != view_ids::kEditCopy) return false;
    state = {true, false};
    return true;
}

// Only Copy runs here; false tells the caller the id is not this view's.
bool CRugolithBRCView::RunOwnCommand(int id) {
    if (id != view_ids::kEditCopy) return false;
    OnEditCopy();
    return true;
}

} // namespace rg
