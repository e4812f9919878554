/*
 * Fits a number label into a pixel width, first by dropping decimals, then by switching to
 * exponent notation, and only as a last resort by shrinking the font. The result carries both text
 * and font, so DrawFittedText can draw in that font and then restore the painter's own.
 * DrawHeightLabels uses this for the top and bottom labels of a Y band, with the room measured
 * from the band's left edge to the right-aligned anchor.
 */
#include "graphics/AxisLabels.h"

#include "platform/core/Numbers.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace rg {

namespace {

int WidthIn(const QFont& font, const QPainter& painter, const QString& text) {
    // Measured on the painter's device, so widths follow that device's resolution and not the
    // screen's.
    return QFontMetrics(font, painter.device()).horizontalAdvance(text);
}

} // namespace

FittedText FitNumber(const QPainter& painter, double value, int decimals, int room, const QString& wrap) {
    const QFont font = painter.font();
    // The wrap's %1 takes the formatted number, so any text around it counts toward the width too.
    const auto form = [&](const char* format, int digits) { return wrap.arg(QString::fromStdString(FormatC(format, digits, value))); };
    QString text;
    // Order of trials for decimals 3: %.3lf, %.2lf, %.1lf, %.0lf, then %.3e down to %.0e; negative
    // decimals count as 0.
    for (const char* format : {"%.*lf", "%.*e"}) {
        for (int digits = std::max(0, decimals); digits >= 0; --digits) {
            text = form(format, digits);
            if (WidthIn(font, painter, text) <= room) return {text, font};
        }
    }
    // A band too narrow even for one digit and its exponent: the font shrinks instead.
    QFont smaller = font;
    // Starts from the pixel size, or the font height when the size is in points. Each step scales
    // by room/width but drops at least one pixel: size 12, width 90, room 60 gives min(11, 8) = 8.
    // It stops at 1 pixel, and text is the last trial, %.0e.
    for (int size = smaller.pixelSize() > 0 ? smaller.pixelSize() : QFontMetrics(font).height(); size > 1;) {
        const int width = WidthIn(smaller, painter, text);
        if (width <= room) break;
        size = std::max(1, std::min(size - 1, size * std::max(0, room) / std::max(1, width)));
        smaller.setPixelSize(size);
    }
    return {text, smaller};
}

void DrawFittedText(QPainter& painter, int x, int y, const FittedText& text, HAlign h, VAlign v) {
    const QFont before = painter.font();
    painter.setFont(text.font);
    DrawAlignedText(painter, x, y, text.text, h, v);
    painter.setFont(before);
}

void DrawHeightLabels(QPainter& painter, const GraphRect& band, int fontHeight, double top, double bottom,
                      int decimals, const QString& unit) {
    // The anchor sits half a font height inside the right edge; labels may use the width from the
    // band's left edge to it.
    const int x = band.right - fontHeight / 2;
    const int room = x - band.left;
    DrawFittedText(painter, x, band.top, FitNumber(painter, top, decimals, room), HAlign::Right, VAlign::Top);
    DrawFittedText(painter, x, band.bottom, FitNumber(painter, bottom, decimals, room), HAlign::Right, VAlign::Baseline);
    // The unit is centred vertically, lowered by a third of the font height.
    DrawAlignedText(painter, x, (band.top + band.bottom) / 2 + fontHeight / 3, unit, HAlign::Right, VAlign::Bottom);
}

} // namespace rg
