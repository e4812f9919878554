/*
 * Draws and drives the probability plot widget. SetSource stores what to show, and Invalidate
 * marks the cached image dirty, so the next paint renders the frame, scales, curve and fitted
 * lines into cache_ once for each size and data. Every paint copies that image and inverts four
 * vertical cursor columns over the copy, so the cursors move without a re-render. PlaceCursors
 * makes the next paint move the cursors to the fit's limit quantiles and hand the limits to
 * onCursorText. MoveCursor and a left-button drag move a single cursor, and a drag also reports
 * the new percentages through onCursorDragged. Cursor places are kept as sigma values and turned
 * into columns on each use.
 */
#include "dialogs/ProbabilityFitGraph.h"

#include "analysis/params/NormalDistribution.h"
#include "interfaces/DisplayUnits.h"
#include "graphics/GraphPrimitives.h"
#include "graphics/ProbabilityScale.h"
#include "dialogs/DialogKit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace rg {
namespace {

const QColor kFrameColour(128, 128, 128);

QPen Pen(const QColor& colour, Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(colour);
    pen.setWidth(1);
    pen.setStyle(style);
    return pen;
}

} // namespace

CProbabilityFitGraph::CProbabilityFitGraph(QWidget* parent) : QWidget(parent) {
    SetControlId(this, kId);
    // paintEvent covers the whole widget with the full-size frame image, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(420, 240);
}

void CProbabilityFitGraph::SetSource(const Source& source) {
    source_ = source;
    UsablePlotRange(source_.maximum, source_.minimum);
    Invalidate();
}

void CProbabilityFitGraph::Invalidate() {
    dirty_ = true;
    update();
}

void CProbabilityFitGraph::PlaceCursors() {
    placeCursors_ = true;
    writeTexts_ = true;
    update();
}

void CProbabilityFitGraph::MoveCursor(int cursor, double quantile) {
    if (cursor < 0 || cursor > 3) return;
    const std::array<int, 4> columns = CursorColumns();  // the others keep their columns
    const FitPlotBox box = PlotBox();
    // All four current columns are turned into sigmas before cursorsAtStartColumns_ is cleared.
    // This includes the start columns 110 to 140 when no placement has happened yet, so the three
    // other cursors stay where they are drawn.
    for (int k = 0; k < 4; ++k) cursorSigmas_[static_cast<std::size_t>(k)] = SigmaAtColumn(box, columns[static_cast<std::size_t>(k)]);
    cursorsAtStartColumns_ = false;
    // The typed quantile's column is clamped into the plot before it is stored, so the sigma kept
    // is that of a drawable column rather than the quantile itself.
    cursorSigmas_[static_cast<std::size_t>(cursor)] = SigmaAtColumn(box, ClampCursorColumn(box, QuantileColumn(box, quantile)));
    update();
}

std::array<int, 4> CProbabilityFitGraph::CursorColumns() const {
    const FitPlotBox box = PlotBox();
    std::array<int, 4> columns{};
    for (int k = 0; k < 4; ++k) {
        // Before any placement, cursor k stands at column 110 + 10k, which gives 110, 120, 130 and
        // 140, each clamped into the frame like a placed cursor.
        const int column = cursorsAtStartColumns_ ? 110 + 10 * k : QuantileColumn(box, cursorSigmas_[static_cast<std::size_t>(k)]);
        columns[static_cast<std::size_t>(k)] = ClampCursorColumn(box, column);
    }
    return columns;
}

// Masking with 3 keeps any index inside the array, so 5 selects cursor 1.
int CProbabilityFitGraph::CursorColumn(int cursor) const { return CursorColumns()[static_cast<std::size_t>(cursor & 3)]; }

FitPlotBox CProbabilityFitGraph::PlotBox() const { return ProbabilityFitPlotBox(0, 0, width(), height()); }

std::array<double, 4> CProbabilityFitGraph::Limits() const {
    const ProbabilityFitState* f = source_.fit;
    // Without a fit, all four limits read as zero.
    if (!f) return {0, 0, 0, 0};
    return {f->UplPercent, f->LplPercent, f->UvlPercent, f->LvlPercent};
}

void CProbabilityFitGraph::Render(QImage& image) const {
    image.fill(Qt::white);
    QPainter p(&image);
    const FitPlotBox box = PlotBox();
    // The font takes three quarters of the strip under the frame, and at least 1 pixel. If the
    // widget is 240 high and box.bottom is 200, the font is 30 high.
    const int fontHeight = std::max(1, (height() - box.bottom) * 3 / 4);
    p.setFont(MakeArialFont(fontHeight, QFont::Light));
    p.setPen(Pen(kFrameColour));
    p.drawRect(box.left, box.top, box.Width(), box.Height());

    namespace scale = probability_scale;
    // Tick lengths grow with the frame height: a frame 150 pixels tall gives major ticks of 4
    // pixels and minor ticks of 2.
    const int major = box.Height() / 50 + 1;
    const int minor = box.Height() / 100 + 1;
    for (double percent : scale::kLabelledPercents) {
        // Percentages pass through the inverse normal CDF to a quantile before they become
        // columns, so the bottom percent scale lines up with the top sigma scale.
        const int x = QuantileColumn(box, InverseNormalCdf(percent / 100.0));
        DrawAlignedText(p, x, box.bottom + fontHeight, ToQt(scale::PercentLabel(percent)), HAlign::Centre, VAlign::Baseline);
        p.drawLine(x, box.bottom, x, box.bottom - major);
    }
    for (double percent : scale::kMinorPercents) {
        const int x = QuantileColumn(box, InverseNormalCdf(percent / 100.0));
        p.drawLine(x, box.bottom, x, box.bottom - minor);
    }
    for (int sigma = scale::kFirstSigma; sigma <= scale::kLastSigma; ++sigma) {
        const int x = QuantileColumn(box, sigma);
        DrawAlignedText(p, x, box.top - fontHeight / 3, ToQt(scale::SigmaLabel(sigma)), HAlign::Centre, VAlign::Baseline);
        p.drawLine(x, box.top, x, box.top + major);
    }

    const double maximum = source_.maximum, minimum = source_.minimum;
    const auto heightText = [&](double um) {
        // Metric heights show in µm with three decimals; other heights are converted by
        // units::HeightToDisplay and show two decimals.
        return ToQt(source_.metric ? FormatC("%.3f", um) : FormatC("%.2f", units::HeightToDisplay(um, false)));
    };
    const int labelX = box.left - fontHeight / 2;
    DrawAlignedText(p, labelX, box.top, heightText(maximum), HAlign::Right, VAlign::Top);
    DrawAlignedText(p, labelX, (box.top + box.bottom) / 2, ToQt(units::HeightUnit(source_.metric)), HAlign::Right,
                    VAlign::Baseline);
    DrawAlignedText(p, labelX, box.bottom, heightText(minimum), HAlign::Right, VAlign::Bottom);
    // The dotted zero line appears only when the range spans zero. Its row lies maximum / (maximum
    // - minimum) of the way down, so with 10 and -20 it sits one third down the frame.
    if (maximum > 0.0 && minimum < 0.0) {
        const int zero = box.top + RoundPixel(box.Height() * maximum / (maximum - minimum));
        p.setPen(Pen(kFrameColour, Qt::DotLine));
        p.drawLine(box.left, zero, box.right, zero);
    }

    const ProbabilityFitState* f = source_.fit;
    // The clip is one pixel wider and taller than the box so that the frame's right and bottom
    // edges are kept, while curve and lines beyond the range are cut off.
    p.setClipRect(QRect(box.left, box.top, box.Width() + 1, box.Height() + 1));
    // Heights and quantiles are read in parallel by index, so both arrays and a positive Count are
    // needed.
    if (f && f->Count > 0 && f->SortedHeights && f->Quantiles) {
        p.setPen(Pen(Qt::black));
        QPolygon line;
        QPoint last(QuantileColumn(box, f->Quantiles[0]), HeightRow(box, maximum, minimum, f->SortedHeights[0]));
        line << last;
        for (int i = 1; i < f->Count; ++i) {
            const QPoint point(QuantileColumn(box, f->Quantiles[i]), HeightRow(box, maximum, minimum, f->SortedHeights[i]));
            if (point == last) continue;  // 750,000 points fall on a few thousand pixels
            line << point;
            last = point;
        }
        // A curve that collapses to one distinct pixel is drawn as a point.
        if (line.size() > 1) p.drawPolyline(line);
        else p.drawPoint(last);
    }
    if (f && source_.linesValid) {
        // Lines are green when MethodUsed is 0 and red for any other method.
        p.setPen(Pen(f->MethodUsed == 0 ? QColor(0, 128, 0) : QColor(128, 0, 0)));
        const double half = scale::kQuantileHalfRange;
        // Each fitted line (Rpq with Intercept1, Rvq with Intercept2) is drawn as one straight
        // segment from the left edge to the right edge, from its heights at the two ends of the
        // quantile half range.
        for (const auto& [slope, intercept] : {std::pair{f->Rpq, f->Intercept1}, std::pair{f->Rvq, f->Intercept2}})
            p.drawLine(box.left, HeightRow(box, maximum, minimum, intercept + half * slope), box.right,
                       HeightRow(box, maximum, minimum, intercept - half * slope));
    }
}

void CProbabilityFitGraph::paintEvent(QPaintEvent*) {
    const FitPlotBox box = PlotBox();
    const ProbabilityFitState* f = source_.fit;
    // Without a fit the request stays pending until a paint finds one.
    if (placeCursors_ && f) {
        const std::array<double, 4> q = {f->UplQuantile, f->LplQuantile, f->UvlQuantile, f->LvlQuantile};
        // Only quantiles that CursorQuantilesPlaceable accepts move the cursors.
        if (CursorQuantilesPlaceable(q)) {
            cursorSigmas_ = q;
            cursorsAtStartColumns_ = false;
        }
        placeCursors_ = false;  // also when they stay where they were
    }
    // A resize also forces a re-render, because the cached image no longer matches the widget.
    if (dirty_ || cache_.size() != size()) {
        cache_ = QImage(size(), QImage::Format_RGB32);
        Render(cache_);
        dirty_ = false;
    }
    // The cursors are drawn on a copy, so the inverted lines never reach the cache.
    QImage frame = cache_;
    {
        QPainter p(&frame);
        // NotDestination inverts the pixels under each cursor, so a cursor stays visible over both
        // the white background and the black curve.
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        for (const int column : CursorColumns()) p.drawLine(column, box.bottom - 1, column, box.top);
    }
    QPainter(this).drawImage(0, 0, frame);
    // The fields show the limits themselves, also where a cursor could not be drawn at its own
    // (limits crossed, or beyond the plot's edge): the percentage of the column it was left at is
    // no number the dialog holds, and a fit or OK would take what the user cannot see.
    if (writeTexts_) {
        writeTexts_ = false;
        const std::array<double, 4> limits = Limits();
        if (onCursorText)
            for (int k = 0; k < 4; ++k) onCursorText(k, limits[static_cast<std::size_t>(k)]);
    }
}

void CProbabilityFitGraph::mousePressEvent(QMouseEvent* event) {
    // Other buttons get QWidget's handling and start no drag.
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    dragging_ = true;
    const QPoint at = event->position().toPoint();
    Drag(at.x(), at.y());
}

void CProbabilityFitGraph::mouseMoveEvent(QMouseEvent* event) {
    // Moves with no left-button press in progress are ignored.
    if (!dragging_) return;
    const QPoint at = event->position().toPoint();
    Drag(at.x(), at.y());
}

void CProbabilityFitGraph::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left-button release ends the drag.
    if (event->button() == Qt::LeftButton) dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

void CProbabilityFitGraph::Drag(int x, int y) {
    const FitPlotBox box = PlotBox();
    // Points outside the frame are ignored, so a drag that leaves the frame leaves its cursor at
    // the last column.
    if (x < box.left || x > box.right || y < box.top || y > box.bottom) return;
    const std::array<int, 4> columns = CursorColumns();
    // A negative answer from NearestCursor means no cursor is moved and nothing is reported.
    const int k = NearestCursor(x, columns);
    if (k < 0) return;
    setCursor(Qt::ArrowCursor);
    // The limit comes from the raw x. When clamping moved the column, the edit is given the
    // clamped column's percentage instead, so the two reported values differ.
    const double limit = PercentAtColumn(box, x);
    const int column = ClampCursorColumn(box, x);
    // As in MoveCursor, all four columns become sigmas first so the undragged cursors stay put.
    for (int j = 0; j < 4; ++j) cursorSigmas_[static_cast<std::size_t>(j)] = SigmaAtColumn(box, columns[static_cast<std::size_t>(j)]);
    cursorsAtStartColumns_ = false;
    cursorSigmas_[static_cast<std::size_t>(k)] = SigmaAtColumn(box, column);
    // The limit's quantile is left alone: the manual fit computes all four from the limits.
    if (onCursorDragged) onCursorDragged(k, limit, column == x ? limit : PercentAtColumn(box, column));
    update();
}

} // namespace rg
