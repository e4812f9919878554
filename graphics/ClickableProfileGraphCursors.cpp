// The graph's cursors, zoom box and marks, and the mouse that moves them.
#include "graphics/ClickableProfileGraph.h"

#include "graphics/AxisLabels.h"
#include "graphics/ClickableProfileGraphSupport.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace rg {

using namespace graph_support;

// The cursors go at the plot's thirds, and their values are taken from those columns; a plot at
// left 50 and 300 wide puts them at 150 and 250.
void CClickableProfileGraph::ResetXCursors() {
    const int w = plotRect.Width();
    // A plot without room (a pane not laid out yet) has no thirds: the reset waits for one.
    if (w < kMinCursorPlotExtent) {
        resetXCursors = true;
        return;
    }
    xCursorColumn[0] = plotRect.left + w / 3;
    xCursorColumn[1] = plotRect.left + w * 2 / 3;
    xCursorValue[0] = PixelToX(xCursorColumn[0]);
    xCursorValue[1] = PixelToX(xCursorColumn[1]);
    resetXCursors = false;
}

void CClickableProfileGraph::ResetYCursors() {
    const int h = plotRect.Height();
    if (h < kMinCursorPlotExtent) {
        resetYCursors = true;
        return;
    }
    yCursorRow[0] = plotRect.top + h / 3;
    yCursorRow[1] = plotRect.top + h * 2 / 3;
    yCursorValue[0] = PixelToY(yCursorRow[0]);
    yCursorValue[1] = PixelToY(yCursorRow[1]);
    resetYCursors = false;
}

// Columns are recomputed from the kept values, so the cursors stay on their values when the scale
// or the plot changes.
void CClickableProfileGraph::UpdateXCursorPixels() {
    for (int i = 0; i < 2; ++i) xCursorColumn[i] = XToPixel(xCursorValue[i]);
}

void CClickableProfileGraph::UpdateYCursorPixels() {
    for (int i = 0; i < 2; ++i) yCursorRow[i] = YToPixel(yCursorValue[i]);
}

void CClickableProfileGraph::DrawXCursor(QPainter& painter, bool first, bool withReadout) {
    const int i = first ? 0 : 1;
    const int column = xCursorColumn[i];
    // The line is inverted on raster devices, so drawing it a second time in the same place erases
    // it.
    BeginInverted(painter, frameColour, framePenWidth);
    painter.drawLine(column, plotRect.top + 1, column, plotRect.bottom);
    painter.restore();

    painter.save();
    const GraphRect& box = xReadoutBox[i];
    // The read-out box is always cleared, so a call without the read-out removes the old text.
    painter.fillRect(QRect(box.left, box.top, box.Width(), box.Height()), backgroundColour);
    if (withReadout) {
        painter.setFont(axisFont);
        painter.setPen(textColour);
        DrawAlignedText(painter, xReadoutCentre[i], xLabelBaseline, XReadoutText(xCursorValue[i]), HAlign::Centre,
                        VAlign::Bottom);
    }
    painter.restore();
}

void CClickableProfileGraph::DrawYCursor(QPainter& painter, bool first, bool withReadout) {
    const int i = first ? 0 : 1;
    const int row = yCursorRow[i];
    BeginInverted(painter, frameColour, framePenWidth);
    painter.drawLine(plotRect.left + 1, row, plotRect.right, row);
    painter.restore();

    painter.save();
    const GraphRect& box = yReadoutBox[i];
    painter.fillRect(QRect(box.left, box.top, box.Width(), box.Height()), backgroundColour);
    if (withReadout) {
        painter.setFont(axisFont);
        painter.setPen(textColour);
        // The number is fitted to the width from the y band's left edge to the box's right edge.
        // It is drawn right-aligned at the bottom of its own box.
        const FittedText text = FitNumber(painter, YReadoutValue(yCursorValue[i]), HeightDecimals(),
                                          yReadoutBox[0].right - yLabelBand.left, QStringLiteral("(%1)"));
        DrawFittedText(painter, yReadoutBox[0].right, box.bottom, text, HAlign::Right, VAlign::Bottom);
    }
    painter.restore();
}

void CClickableProfileGraph::DrawXCursors(QPainter& painter) {
    for (int i = 0; i < 2; ++i) {
        // Only cursors whose columns lie within the frame are drawn.
        if (xCursorColumn[i] >= plotRect.left && xCursorColumn[i] <= plotRect.right) DrawXCursor(painter, i == 0, true);
    }
}

void CClickableProfileGraph::DrawYCursors(QPainter& painter) {
    for (int i = 0; i < 2; ++i) {
        if (yCursorRow[i] >= plotRect.top && yCursorRow[i] <= plotRect.bottom) DrawYCursor(painter, i == 0, true);
    }
}

void CClickableProfileGraph::DrawXorRectangle(QPainter& painter, int x1, int y1, int x2, int y2) {
    BeginInverted(painter, frameColour, 1);
    // One primitive, so that the corners are inverted once.
    painter.drawRect(QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)));
    painter.restore();
}

void CClickableProfileGraph::DrawMarks(QPainter& painter) {
    // In cursor mode the shown cursor pairs are drawn. Otherwise the inverted zoom box is drawn,
    // only while the button is held.
    if (interactionMode == kCursorMode) {
        if (showXCursors) DrawXCursors(painter);
        if (showYCursors) DrawYCursors(painter);
    } else if (buttonDown) {
        DrawXorRectangle(painter, dragStart.x(), dragStart.y(), dragCurrent.x(), dragCurrent.y());
    }
}

// ---------------------------------------------------------------- mouse

bool CClickableProfileGraph::OnLButtonDown(int x, int y) {
    // A press outside the plot is ignored. A press inside starts a drag and, in cursor mode, picks
    // the pair whose nearer cursor is closer, with a tie going to x. With one pair shown, that
    // pair is picked, and with neither shown, x is picked.
    if (!plotRect.Contains(x, y)) return false;
    dragStart = dragCurrent = QPoint(x, y);
    buttonDown = true;
    if (interactionMode == kCursorMode) {
        const int dx = std::min(std::abs(x - xCursorColumn[0]), std::abs(x - xCursorColumn[1]));
        const int dy = std::min(std::abs(y - yCursorRow[0]), std::abs(y - yCursorRow[1]));
        // A pair that is not shown cannot be grabbed.
        if (showXCursors && showYCursors) activePairIsX = dx <= dy;
        else activePairIsX = showXCursors || !showYCursors;
    }
    // The press itself moves the nearest cursor or starts the box at the press point.
    OnMouseMove(x, y);
    return true;
}

bool CClickableProfileGraph::OnMouseMove(int x, int y) {
    // The cursor of the active pair that is nearer the mouse follows it, with a tie going to the
    // first. The method returns false when nothing changed: the pair is hidden, a cursor is
    // already under the mouse, or the box corner has not moved.
    if (!buttonDown || !plotRect.ContainsInclusive(x, y)) return false;
    if (interactionMode == kCursorMode) {
        if (activePairIsX) {
            if (!showXCursors) return false;
            const int d1 = std::abs(x - xCursorColumn[0]);
            const int d2 = std::abs(x - xCursorColumn[1]);
            if (d1 == 0 || d2 == 0) return false;
            const int i = d1 <= d2 ? 0 : 1;
            xCursorColumn[i] = x;
            xCursorValue[i] = PixelToX(x);
        } else {
            if (!showYCursors) return false;
            const int d1 = std::abs(y - yCursorRow[0]);
            const int d2 = std::abs(y - yCursorRow[1]);
            if (d1 == 0 || d2 == 0) return false;
            const int i = d1 <= d2 ? 0 : 1;
            yCursorRow[i] = y;
            yCursorValue[i] = PixelToY(y);
        }
        return true;
    }
    if (dragCurrent == QPoint(x, y)) return false;
    dragCurrent = QPoint(x, y);
    return true;
}

// This reports whether a press was in progress, so a stray release changes nothing.
bool CClickableProfileGraph::OnLButtonUp() {
    const bool wasDown = buttonDown;
    buttonDown = false;
    return wasDown;
}

} // namespace rg
