#pragma once
// Small drawing helpers shared by the graph objects and the views: a rectangle with exclusive
// right and bottom edges (the layout arithmetic is written in those terms), pixel rounding that
// never overflows, text placed at a reference point the way the layouts expect, and the Arial
// font sized by its cell height.
#include <QColor>
#include <QFont>
#include <QString>

class QPainter;

namespace rg {

struct GraphRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // Right and bottom edges excluded.
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    // Right and bottom edges included.
    bool ContainsInclusive(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    bool operator==(const GraphRect&) const = default;
};

// Pixel positions beyond this are off every device; clamping keeps the double-to-int
// conversion defined for deep zooms, infinities and NaN (which goes to the negative limit).
inline constexpr int kPixelLimit = 10000000;

// Rounds half away from zero, clamped to +-kPixelLimit.
int RoundPixel(double value);

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Baseline, Bottom };

// Draws plain text (never rich text) with its reference point at (x, y).
void DrawAlignedText(QPainter& painter, int x, int y, const QString& text, HAlign h, VAlign v);
// Advance width of the text in the painter's current font on its device.
int TextWidth(const QPainter& painter, const QString& text);

// Arial whose cell height (ascent + descent) is about the given pixel height (at least 1).
QFont MakeArialFont(int cellHeight, int weight = QFont::Normal, bool italic = false);

// The smaller of the device's horizontal and vertical resolution in dots per inch (at least 1).
int DeviceDpi(const QPainter& painter);

} // namespace rg
