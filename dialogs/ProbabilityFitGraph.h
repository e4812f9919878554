#pragma once
// The plot of the probability dialog: the sorted roughness heights against the normal quantile
// of their material ratio over -3.5 .. +3.5 standard deviations, with percentage and sigma
// scales, the two fitted lines and four cursors (UPL, LPL, UVL, LVL) that a drag moves. The
// frame, scales, curve and lines are drawn once into an image per size and data; the cursors
// are drawn over it, inverting what lies under them.
#include "analysis/params/ProbabilityFit.h"
#include "dialogs/rules/ProbabilityPlotRules.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>

namespace rg {

class CProbabilityFitGraph : public QWidget {
public:
    static constexpr int kId = 100;

    explicit CProbabilityFitGraph(QWidget* parent = nullptr);

    // What the plot shows, read at every paint.
    struct Source {
        const ProbabilityFitState* fit = nullptr;
        bool metric = true;
        double maximum = 10.0, minimum = -20.0;  // µm
        bool linesValid = false;
    };
    void SetSource(const Source& source);
    // The curve, lines or range changed: the plot is drawn again.
    void Invalidate();
    // At the next paint the cursors follow the limits' quantiles (when those are in order) and
    // the limits are handed to onCursorText, wherever their cursors could be drawn.
    void PlaceCursors();
    // A limit typed: its cursor goes to the quantile's column; no text is written.
    void MoveCursor(int cursor, double quantile);

    FitPlotBox PlotBox() const;
    // The column a cursor is drawn at, always inside the plot.
    int CursorColumn(int cursor) const;

    // A cursor dragged: its new limit (%), and the percentage its edit shows.
    std::function<void(int cursor, double limitPercent, double shownPercent)> onCursorDragged;
    // Cursors placed by a paint: the limit each edit shows.
    std::function<void(int cursor, double limitPercent)> onCursorText;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Render(QImage& image) const;
    void Drag(int x, int y);
    std::array<double, 4> Limits() const;
    std::array<int, 4> CursorColumns() const;

    Source source_;
    // Cursor places on the sigma axis, so that they keep their place when the plot is resized;
    // until the limits place them they stand at the columns 110, 120, 130 and 140.
    std::array<double, 4> cursorSigmas_;
    bool cursorsAtStartColumns_ = true;
    bool placeCursors_ = true;
    bool writeTexts_ = true;
    bool dragging_ = false;
    bool dirty_ = true;
    QImage cache_;
};

} // namespace rg
