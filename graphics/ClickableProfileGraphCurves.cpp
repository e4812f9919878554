// The graph's curves: heights at equal steps, x-y pairs, logarithmic x and filled areas, with the
// points that fall on one pixel column drawn as that column's extremes.
#include "graphics/ClickableProfileGraph.h"

#include "graphics/ClickableProfileGraphSupport.h"

#include "analysis/numeric/LargeArray.h"
#include "analysis/numeric/ParallelParts.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

namespace rg {

using namespace graph_support;

namespace {
constexpr int kLeftOutPixel = std::numeric_limits<int>::min();
} // namespace

// The pixels of a long curve are computed in parts at once, and then handed to the curve in
// order: each point's pixel depends on that point alone, so the curve is the one drawn point by
// point, and the window's main thread waits for a part of the work only.
template <class Pixel>
void CClickableProfileGraph::AddCurvePoints(QPainter& painter, long long first, long long last, Pixel pixel) {
    if (last < first || last - first >= std::numeric_limits<int>::max()) return;
    const int n = static_cast<int>(last - first + 1);
    // A long curve's pixels go to memory of their own (huge pages where the system has them),
    // written by the parts that compute them: fresh heap memory would cost the window's thread
    // a page fault every 512 points. Where that memory cannot be had, each pixel is computed as
    // its point is drawn: the same curve, without the parts.
    const auto draw = [&](QPoint point) {
        if (point.x() != kLeftOutPixel) AddCurvePoint(painter, point.x(), point.y());
    };
    QPoint* p = nullptr;
    try {
        p = curvePixels_.Ensure(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        for (int k = 0; k < n; ++k) draw(pixel(first + k));
        return;
    }
    RunInParallelParts(n, ParallelPartsFor(n), [&](int, int from, int to) {
        for (int k = from; k < to; ++k) p[k] = pixel(first + k);
    });
    for (int k = 0; k < n; ++k) draw(p[k]);
}

void CClickableProfileGraph::BeginCurve(QPainter& painter) {
    painter.save();
    const QRect clip(plotRect.left + 1, plotRect.top + 1, plotRect.right - plotRect.left - 1,
                     plotRect.bottom - plotRect.top - 1);
    painter.setClipRect(clip, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    curve_.clear();
    haveLast_ = false;
    run_ = ColumnRun{};
    haveInputLast_ = false;
    batchCount_ = 0;
    // A wider pen, a dash pattern or a vector device could show the points a run leaves out
    // (joins, the pattern's phase, the device's own resolution).
    const QPen& pen = painter.pen();
    const QPaintEngine* engine = painter.paintEngine();
    merging_ = mergeColumnRuns && engine && engine->type() == QPaintEngine::Raster &&
               pen.style() == Qt::SolidLine && pen.widthF() <= 1.0 && !painter.testRenderHint(QPainter::Antialiasing) &&
               painter.worldTransform().type() <= QTransform::TxTranslate;
}

void CClickableProfileGraph::AddCurvePoint(QPainter& painter, int px, int py) {
    if (!merging_ || markers_) {  // a marker for every point
        AppendCurvePoint(painter, px, py);
        return;
    }
    const QPoint point(px, py);
    if (haveInputLast_ && point == inputLast_) return;  // dropped point by point as well
    inputLast_ = point;
    haveInputLast_ = true;
    if (++batchCount_ > kCurveBatch) {
        // Point by point, the batch is drawn at this point and the next one starts from it: the
        // ends of a poly-line are drawn with the pen's caps, so the merged batches end and start
        // at the same points.
        FlushColumnRun(painter);
        AppendCurvePoint(painter, px, py);
        DrawCurveBatch(painter);
        batchCount_ = 1;
        return;
    }
    if (run_.active && px == run_.x) {
        ++run_.count;
        if (py < run_.low) {
            run_.low = py;
            run_.lowAt = run_.count;
        }
        if (py > run_.high) {
            run_.high = py;
            run_.highAt = run_.count;
        }
        run_.last = py;
        return;
    }
    FlushColumnRun(painter);
    run_ = ColumnRun{true, px, py, py, py, py, 0, 0, 0};
}

// A path that stays on one column covers the pixels between its lowest and highest point;
// first, the extremes in the order the path reached them, and last cover the same ones and keep
// the path's ends.
void CClickableProfileGraph::FlushColumnRun(QPainter& painter) {
    if (!run_.active) return;
    run_.active = false;
    AppendCurvePoint(painter, run_.x, run_.first);
    const bool lowFirst = run_.lowAt <= run_.highAt;
    AppendCurvePoint(painter, run_.x, lowFirst ? run_.low : run_.high);
    AppendCurvePoint(painter, run_.x, lowFirst ? run_.high : run_.low);
    AppendCurvePoint(painter, run_.x, run_.last);
}

void CClickableProfileGraph::AppendCurvePoint(QPainter& painter, int px, int py) {
    const QPoint point(px, py);
    if (haveLast_ && point == last_) return;
    curve_.push_back(point);
    last_ = point;
    haveLast_ = true;
    if (markers_) painter.drawEllipse(QRect(px - 2, py - 2, 4, 4));
    // Merged runs hold fewer points than the batch; AddCurvePoint draws them where point by point would.
    if (!merging_ && curve_.size() > kCurveBatch) DrawCurveBatch(painter);
}

void CClickableProfileGraph::DrawCurveBatch(QPainter& painter) {
    painter.drawPolyline(curve_.data(), static_cast<int>(curve_.size()));
    curve_.clear();
    curve_.push_back(last_);
}

void CClickableProfileGraph::EndCurve(QPainter& painter) {
    FlushColumnRun(painter);
    if (curve_.size() >= 2) painter.drawPolyline(curve_.data(), static_cast<int>(curve_.size()));
    curve_.clear();
    markers_ = false;
    painter.restore();
}

void CClickableProfileGraph::PlotHeights(QPainter& painter, const double* heights, int count, double x0, double dx,
                                         bool markers) {
    if (!heights || count < 1 || !std::isfinite(x0) || !std::isfinite(dx) || !(dx > 0.0)) return;
    const long long last = ClampIndex(std::round((xMaximum - x0) / dx) + 1.0, 0, count - 1);
    const long long first = ClampIndex(std::round((xMinimum - x0) / dx) - 1.0, 0, count - 1);
    if (first > last) return;
    BeginCurve(painter);
    markers_ = markers && last > first && plotRect.Width() / (last - first) > 10;
    AddCurvePoints(painter, first, last, [&](long long i) {
        const double x = x0 + double(i) * dx;
        // The first point is drawn wherever it lies left of the range.
        if ((i > first && x < xMinimum) || !std::isfinite(heights[i])) return QPoint(kLeftOutPixel, 0);
        return QPoint(XToPixel(x), YToPixel(heights[i]));
    });
    EndCurve(painter);
}

void CClickableProfileGraph::PlotXY(QPainter& painter, const double* x, const double* y, int count) {
    if (!x || !y || count < 1) return;
    BeginCurve(painter);
    AddCurvePoints(painter, 0, count - 1, [&](long long i) { return QPoint(XToPixel(x[i]), YToPixel(y[i])); });
    EndCurve(painter);
}

namespace {
// Visible index range of x between lo and hi, widened by one point on each side.
bool VisibleRange(const double* x, int count, double lo, double hi, int& first, int& last) {
    if (x[0] < x[count - 1]) {
        CClickableProfileGraph::FindNearestIndex(x, count, lo, first);
        CClickableProfileGraph::FindNearestIndex(x, count, hi, last);
    } else {
        CClickableProfileGraph::FindNearestIndexReversed(x, count, hi, first);
        CClickableProfileGraph::FindNearestIndexReversed(x, count, lo, last);
    }
    first = std::max(0, first - 1);
    last = std::min(count - 1, last + 1);
    return first <= last;
}
} // namespace

void CClickableProfileGraph::PlotXYVisible(QPainter& painter, const double* x, const double* y, int count, bool all) {
    if (!x || !y || count < 1) return;
    int first = 0, last = count - 1;
    if (!all && !VisibleRange(x, count, xMinimum, xMaximum, first, last)) return;
    BeginCurve(painter);
    AddCurvePoints(painter, first, last, [&](long long i) {
        // The first point is drawn wherever it lies.
        if (i > first && !(x[i] >= xMinimum && x[i] <= xMaximum)) return QPoint(kLeftOutPixel, 0);
        return QPoint(XToPixel(x[i]), YToPixel(y[i]));
    });
    EndCurve(painter);
}

void CClickableProfileGraph::PlotLogX(QPainter& painter, const double* x, const double* y, int count) {
    if (!x || !y || count < 1) return;
    const double toStored = metric ? 1.0 : kMmPerInch;
    int first = 0, last = count - 1;
    if (!VisibleRange(x, count, lowerDecadeValue * toStored, upperDecadeValue * toStored, first, last)) return;
    BeginCurve(painter);
    AddCurvePoints(painter, first, last, [&](long long i) { return QPoint(LogXToPixel(x[i]), YToPixel(y[i])); });
    EndCurve(painter);
}

void CClickableProfileGraph::FillPolygon(QPainter& painter, const double* x, const double* y, int count) {
    if (!x || !y || count < 1) return;
    QPolygon polygon(count);
    for (int i = 0; i < count; ++i) polygon.setPoint(i, XToPixel(x[i]), YToPixel(y[i]));
    BeginCurve(painter);
    painter.drawPolygon(polygon);
    EndCurve(painter);
}

} // namespace rg
