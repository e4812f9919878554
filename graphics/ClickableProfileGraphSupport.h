#pragma once
// What the parts of the graph object share: the unit factors of its labels and read-outs, its
// pens, the inverting marks, and index clamping.
#include "platform/core/Numbers.h"

#include <QColor>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QString>
#include <algorithm>
#include <cmath>

namespace rg::graph_support {

inline constexpr double kMicroInchPerMicron = 39.37007874015748;
inline constexpr double kMicronPerMicroInch = 0.0254;
inline constexpr double kInchPerMm = 0.03937007874015748;
inline constexpr double kMmPerInch = 25.4;
inline constexpr double kMicroInchPerMm = 39370.07874015748;
inline constexpr double kZeroGridValue = 2.220446049250313e-16;
// Decade exponents beyond these are no wavelength or length anyone plots.
inline constexpr int kLowestDecade = -60;
inline constexpr int kHighestDecade = 60;

inline QString Fixed(int precision, double value) {
    return QString::fromStdString(FormatC("%.*lf", precision, value));
}

// Widths are device units sized from the device's resolution, so the pens scale with whatever
// shows the page: a print preview draws the page's picture at its own scale, where a cosmetic
// pen would keep its printer-pixel width on the screen (frames four pixels thick at 1200 dpi).
inline QPen MakePen(const QColor& colour, int width, Qt::PenStyle style) {
    QPen pen(colour, width, style);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// A grid pen whose dots and dashes are as long on paper as on the screen: the pattern counts in
// pen widths, and a printer's pen, a few of its pixels wide, would draw them so fine (a twentieth
// of a millimetre at 1200 dpi) that the line reads as solid. dpi: the device's resolution.
inline QPen MakeGridPen(const QColor& colour, int width, Qt::PenStyle style, int dpi) {
    QPen pen = MakePen(colour, width, style);
    const double scale = dpi / 96.0 / std::max(1, width);
    if (style != Qt::SolidLine && scale > 1.0) {
        QList<qreal> pattern = pen.dashPattern();
        for (qreal& length : pattern) length *= scale;
        pen.setDashPattern(pattern);
    }
    return pen;
}

inline bool CanInvert(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster;
}

// Inverting pen and composition where the device allows it; a plain line elsewhere (printers).
inline void BeginInverted(QPainter& painter, const QColor& fallback, int width) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    if (CanInvert(painter)) {
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.setPen(MakePen(Qt::black, width, Qt::SolidLine));
    } else {
        painter.setPen(MakePen(fallback, width, Qt::SolidLine));
    }
}

inline long long ClampIndex(double v, long long lo, long long hi) {
    if (std::isnan(v)) return lo;
    if (v <= double(lo)) return lo;
    if (v >= double(hi)) return hi;
    return static_cast<long long>(v);
}

} // namespace rg::graph_support
