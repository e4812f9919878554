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
    if (plotHeight * 45 / 100 < W * 15 / 100) g.plot.left = L + plotHeight * 45 / 100;
    g.xLabels = {g.plot.left, g.plot.bottom + 2, g.plot.right, g.plot.bottom + plotHeight / 10};
    g.yLabels = {L + (g.plot.left - L) * 25 / 100, g.plot.top, g.plot.left - 1, g.plot.bottom};
    return g;
}

namespace {

bool Pixel(double offset, double lo, double hi, int origin, int span, int& pixel) {
    if (!std::isfinite(offset) || !std::isfinite(lo) || !std::isfinite(hi) || !(hi - lo != 0.0) ||
        !std::isfinite(hi - lo))
        return false;
    double p = offset * (span + 1.0) / (hi - lo) + origin;
    if (std::isnan(p)) return false;
    p = std::clamp(p, -static_cast<double>(kPreviewPixelLimit), static_cast<double>(kPreviewPixelLimit));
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

} // namespace rg
