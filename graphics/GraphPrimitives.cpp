/*
 * Helpers with no state of their own: RoundPixel clamps before it converts, so any double gives a
 * defined int. The text helpers measure with the painter's current font on the painter's device,
 * so the font must be set before they are called and widths follow the device's resolution.
 * MakeArialFont measures the font once and shrinks its pixel size so that the cell height, not the
 * em size, matches the request.
 */
#include "graphics/GraphPrimitives.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace rg {

int RoundPixel(double value) {
    // NaN is tested first because every comparison with NaN is false, so it would otherwise reach
    // the cast, which is undefined for NaN.
    if (std::isnan(value)) return -kPixelLimit;
    if (value >= kPixelLimit) return kPixelLimit;
    if (value <= -kPixelLimit) return -kPixelLimit;
    // Half away from zero: 2.5 gives 3, -2.5 gives -3, 2.49 gives 2.
    return static_cast<int>(value >= 0.0 ? value + 0.5 : value - 0.5);
}

void DrawAlignedText(QPainter& painter, int x, int y, const QString& text, HAlign h, VAlign v) {
    const QFontMetrics fm(painter.font(), painter.device());
    const int width = fm.horizontalAdvance(text);
    int left = x;
    // Integer halving: text 7 pixels wide centred on x = 10 starts at 10 - 3 = 7.
    if (h == HAlign::Centre) left = x - width / 2;
    else if (h == HAlign::Right) left = x - width;
    int baseline = y;
    // Top puts the top of the ascent at y, Bottom puts the bottom of the descent at y, and
    // Baseline draws at y unchanged.
    if (v == VAlign::Top) baseline = y + fm.ascent();
    else if (v == VAlign::Bottom) baseline = y - fm.descent();
    painter.drawText(QPoint(left, baseline), text);
}

int TextWidth(const QPainter& painter, const QString& text) {
    return QFontMetrics(painter.font(), painter.device()).horizontalAdvance(text);
}

QFont MakeArialFont(int cellHeight, int weight, bool italic) {
    const int height = std::max(1, cellHeight);
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(italic);
    font.setPixelSize(height);
    // A pixel size is the em size; the layouts speak of the cell height, which is larger.
    const int measured = QFontMetrics(font).height();
    if (measured > height) {
        // One pass of scaling: for a requested 20 that measures 23, the size becomes round(20 x 20
        // / 23) = 17, so the cell height is close to the request but not exact.
        const int scaled = static_cast<int>(std::lround(double(height) * height / measured));
        font.setPixelSize(std::max(1, scaled));
    }
    return font;
}

int DeviceDpi(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    // Without a device the helper falls back to 96 dots per inch.
    if (!device) return 96;
    return std::max(1, std::min(device->logicalDpiX(), device->logicalDpiY()));
}

} // namespace rg
