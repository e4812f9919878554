#pragma once
// Number labels that keep to their room at any magnitude: the graphs' height labels and the Y
// cursor read-outs sit in the margin left of the plot, which a profile whose form was not removed
// (or a polynomial free over an excluded stretch) can outgrow by many digits.
#include "graphics/GraphPrimitives.h"

#include <QFont>
#include <QString>

class QPainter;

namespace rg {

struct FittedText {
    QString text;
    QFont font;
};

// The value as "%.*lf" with the decimals, wrapped ("%1" is the number), when that fits room
// pixels in the painter's font; else the first that fits of the same with fewer decimals, then
// "%.*e" from the decimals down to none; else the last of these in a font small enough.
FittedText FitNumber(const QPainter& painter, double value, int decimals, int room,
                     const QString& wrap = QStringLiteral("%1"));

// Draws the fitted text in its font; the painter's font is left as it was.
void DrawFittedText(QPainter& painter, int x, int y, const FittedText& text, HAlign h, VAlign v);

// A graph's height labels in its Y label band, in the painter's font of the given height: the top
// value at the band's top, the bottom value on its bottom and the unit between them, right-aligned
// half a font height inside the band's right edge, none reaching past its left edge.
void DrawHeightLabels(QPainter& painter, const GraphRect& band, int fontHeight, double top, double bottom,
                      int decimals, const QString& unit);

} // namespace rg
