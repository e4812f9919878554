/*
 * Lays out the preview's plot and label rectangles from the client rectangle, maps values to plot
 * positions, and clips segments to a rectangle. The X and Y mappings share Position, which scales
 * an offset from the range, and Pixel, which adds clamping and rounding. Y measures its offset
 * down from hi, so larger values land higher on the plot.
 */
#include "dialogs/rules/PreviewLayout.h"

#include <algorithm>
#include <cmath>

namespace rg {

PreviewGraphLayout LayoutGraph(const PixelRect& client) {
    const int L = client.left, T = client.top, R = client.right;
    const int W = client.Width(), H = client.Height();
    PreviewGraphLayout g;
    g.plot.left = L + W * 15 / 100;
    g.plot.right = R - W * 3 / 100;
    g.plot.top = T + H * 5 / 100;
    g.plot.bottom = T + H * 90 / 100;
    const int plotHeight = g.plot.bottom - g.plot.top;
    // Example: client 400 wide and 100 high gives plotHeight 90 - 5 = 85; 85 * 45 / 100 = 38 is
    // below 400 * 15 / 100 = 60, so left becomes L + 38.
    if (plotHeight * 45 / 100 < W * 15 / 100) g.plot.left = L + plotHeight * 45 / 100;
    g.xLabels = {g.plot.left, g.plot.bottom + 2, g.plot.right, g.plot.bottom + plotHeight / 10};
    // The y labels start a quarter of the way into the left margin and end one pixel short of the
    // plot.
    g.yLabels = {L + (g.plot.left - L) * 25 / 100, g.plot.top, g.plot.left - 1, g.plot.bottom};
    return g;
}

namespace {

bool Position(double offset, double lo, double hi, int origin, int span, double& position) {
    // The finite check on hi - lo catches ranges whose ends are finite but whose difference
    // overflows, such as -1e308 .. 1e308.
    if (!std::isfinite(offset) || !std::isfinite(lo) || !std::isfinite(hi) || !(hi - lo != 0.0) ||
        !std::isfinite(hi - lo))
        return false;
    // Example: offset 5 on 0..10 with origin 100 and span 200 gives 5 * 201 / 10 + 100 = 200.5.
    const double p = offset * (span + 1.0) / (hi - lo) + origin;
    if (!std::isfinite(p)) return false;
    position = p;
    return true;
}

bool Pixel(double offset, double lo, double hi, int origin, int span, int& pixel) {
    double p = 0.0;
    if (!Position(offset, lo, hi, origin, span, p)) return false;
    p = std::clamp(p, -static_cast<double>(kPreviewPixelLimit), static_cast<double>(kPreviewPixelLimit));
    // The clamp first keeps the cast inside int. Then 200.5 becomes 201 and -2.5 becomes -3,
    // halves away from zero.
    pixel = static_cast<int>(p < 0.0 ? p - 0.5 : p + 0.5);
    return true;
}

} // namespace

bool PreviewPixelX(double x, double lo, double hi, int origin, int span, int& pixel) {
    return Pixel(x - lo, lo, hi, origin, span, pixel);
}

bool PreviewPixelY(double y, double lo, double hi, int origin, int span, int& pixel) {
    return Pixel(hi - y, lo, hi, origin, span, pixel);
}

bool PreviewPositionX(double x, double lo, double hi, int origin, int span, double& position) {
    return Position(x - lo, lo, hi, origin, span, position);
}

bool PreviewPositionY(double y, double lo, double hi, int origin, int span, double& position) {
    return Position(hi - y, lo, hi, origin, span, position);
}

bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double left, double top, double right, double bottom) {
    // Liang–Barsky: the part t0..t1 of x1 + t·dx, y1 + t·dy inside all four edges.
    const double dx = x2 - x1, dy = y2 - y1;
    // t runs from 0 at (x1, y1) to 1 at (x2, y2), so the result never reaches past the given
    // endpoints.
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;  // parallel to the edge and outside it
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p is an edge the line enters through, which raises t0; a positive one is an
        // edge it leaves through, which lowers t1.
        if (p[i] < 0.0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // The new start is held in ax, ay because x2 and y2 must still be computed from the original
    // x1 and y1.
    const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
    x2 = x1 + t1 * dx;
    y2 = y1 + t1 * dy;
    x1 = ax;
    y1 = ay;
    // Infinite input coordinates can yield NaN or infinite ends, so the cut segment is refused
    // then.
    return std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2);
}

} // namespace rg
