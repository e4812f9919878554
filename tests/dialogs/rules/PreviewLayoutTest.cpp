// The preview's graph layout worked out by hand for a few client rectangles (one wide and low
// enough for the 45 % rule), and the pixel mapping with its halves away from zero and its
// refusal of ranges and values that cannot be drawn.
#include "dialogs/rules/PreviewLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace rg {
namespace {

TEST(PreviewLayout, MarginsAndLabelBandsForSeveralClients) {
    struct Case {
        PixelRect client;
        PreviewGraphLayout layout;
    } cases[] = {
        {{0, 0, 400, 300}, {{60, 15, 388, 270}, {60, 272, 388, 295}, {15, 15, 59, 270}}},
        // 45 % of the plot height (38) is less than 15 % of the width (150).
        {{0, 0, 1000, 100}, {{38, 5, 970, 90}, {38, 92, 970, 98}, {9, 5, 37, 90}}},
        {{10, 20, 210, 120}, {{40, 25, 204, 110}, {40, 112, 204, 118}, {17, 25, 39, 110}}},
        {{0, 0, 0, 0}, {{0, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, -1, 0}}},
    };
    for (const Case& c : cases) {
        const PreviewGraphLayout g = LayoutGraph(c.client);
        EXPECT_EQ(g.plot, c.layout.plot) << c.client.right << "x" << c.client.bottom;
        EXPECT_EQ(g.xLabels, c.layout.xLabels) << c.client.right << "x" << c.client.bottom;
        EXPECT_EQ(g.yLabels, c.layout.yLabels) << c.client.right << "x" << c.client.bottom;
    }
}

TEST(PreviewLayout, PixelsRoundHalvesAwayFromZeroAndRefuseWhatCannotBeDrawn) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        bool y;
        double v, lo, hi;
        int origin, span;
        bool ok;
        int pixel;
    } cases[] = {
        {false, 0.0, 0.0, 10.0, 100, 99, true, 100},   // minimum at the origin
        {false, 10.0, 0.0, 10.0, 100, 99, true, 200},  // maximum one past the span
        {false, 0.5, 0.0, 3.0, 0, 2, true, 1},         // 0.5 -> 1
        {false, -0.5, 0.0, 3.0, 0, 2, true, -1},       // -0.5 -> -1
        {true, 10.0, -10.0, 10.0, 5, 199, true, 5},    // the top is the maximum
        {true, -10.0, -10.0, 10.0, 5, 199, true, 205},
        {false, 1.0, 2.0, 2.0, 0, 100, false, 0},      // empty range
        {true, std::nan(""), -1.0, 1.0, 0, 100, false, 0},
        {false, 1.0, -inf, 1.0, 0, 100, false, 0},
        {false, 1e300, 0.0, 1.0, 0, 100, true, kPreviewPixelLimit},
    };
    for (const Case& c : cases) {
        int p = -12345;
        const bool ok = c.y ? PreviewPixelY(c.v, c.lo, c.hi, c.origin, c.span, p)
                            : PreviewPixelX(c.v, c.lo, c.hi, c.origin, c.span, p);
        EXPECT_EQ(ok, c.ok) << c.v << " in " << c.lo << ".." << c.hi;
        if (c.ok) {
            EXPECT_EQ(p, c.pixel) << c.v << " in " << c.lo << ".." << c.hi;
        }
    }
}

TEST(PreviewLayout, SegmentsAreCutToThePlotKeepingTheirDirection) {
    struct Case {
        double x1, y1, x2, y2;
        bool inside;
        double cx1, cy1, cx2, cy2;
    } cases[] = {
        {2, 2, 8, 8, true, 2, 2, 8, 8},                      // wholly inside
        {-10, 5, 20, 5, true, 0, 5, 10, 5},                  // through both sides
        {5, -1e12, 5, 1e12, true, 5, 0, 5, 10},              // far off both ways
        {0, 0, 1e9, 1e9, true, 0, 0, 10, 10},                // toward a far corner
        {-5, -5, -1, 20, false, 0, 0, 0, 0},                 // left of the rectangle
        {11, 3, 11, 4, false, 0, 0, 0, 0},                   // parallel, outside
    };
    for (const Case& c : cases) {
        double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        EXPECT_EQ(ClipSegment(x1, y1, x2, y2, 0, 0, 10, 10), c.inside) << c.x1 << "," << c.y1;
        if (!c.inside) continue;
        EXPECT_NEAR(x1, c.cx1, 1e-9);
        EXPECT_NEAR(y1, c.cy1, 1e-9);
        EXPECT_NEAR(x2, c.cx2, 1e-9);
        EXPECT_NEAR(y2, c.cy2, 1e-9);
    }
}

} // namespace
} // namespace rg
