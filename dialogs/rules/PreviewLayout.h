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
// ±kPreviewPixelLimit so that they convert to int.
inline constexpr int kPreviewPixelLimit = 10000000;
bool PreviewPixelX(double x, double lo, double hi, int origin, int span, int& pixel);
bool PreviewPixelY(double y, double lo, double hi, int origin, int span, int& pixel);

} // namespace rg
