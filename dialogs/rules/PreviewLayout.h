#pragma once
// Where the profile preview puts its graph inside its client area, and where a value lands on
// its plot. Integer layout arithmetic truncating toward zero; pixels rounded with halves away from
// zero.

namespace rg {

struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;   // excluded
    int bottom = 0;  // excluded
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const PixelRect&) const = default;
};

struct PreviewGraphLayout {
    PixelRect plot;
    PixelRect xLabels;  // under the plot
    PixelRect yLabels;  // left of the plot
    bool operator==(const PreviewGraphLayout&) const = default;
};

// Margins of 15 % left (less on a wide, low client: 45 % of the plot height), 3 % right, 5 % top
// and 10 % bottom.
PreviewGraphLayout LayoutGraph(const PixelRect& client);

// Pixel of x on a plot starting at origin, span pixels wide: (x − lo)(span + 1)/(hi − lo) + origin.
// Pixel of y: (hi − y)(span + 1)/(hi − lo) + origin, the top being the maximum. False, and no
// pixel, when a value is not finite or the range is empty; far-off pixels are held within
// ±kPreviewPixelLimit, far off every device yet within what a painter draws.
inline constexpr int kPreviewPixelLimit = 1000000;
bool PreviewPixelX(double x, double lo, double hi, int origin, int span, int& pixel);
bool PreviewPixelY(double y, double lo, double hi, int origin, int span, int& pixel);
// The same positions before rounding (not held within the limit).
bool PreviewPositionX(double x, double lo, double hi, int origin, int span, double& position);
bool PreviewPositionY(double y, double lo, double hi, int origin, int span, double& position);

// Cuts the segment (x1, y1)-(x2, y2) to the rectangle left..right, top..bottom (edges included);
// false when no part of it lies inside. A painter is then never handed coordinates it cannot
// draw, however far off a point lies.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double left, double top, double right, double bottom);

} // namespace rg
