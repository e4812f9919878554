// The profile preview: one curve over the graph, kept inside the plot however far its points
// lie, drawn without a crash from limits that are equal or not numbers, darkening the graph where
// they meet.
#include "dialogs/ReceivingProfileWnd.h"
#include "tests/platform_qt/QtTestSupport.h"

#include <cmath>
#include <limits>

namespace rg {
namespace {

class ReceivingProfileTest : public test::QtTest {};

// True when no pixel outside the plot's inside differs from white.
bool NothingOutsideThePlot(const CReceivingProfileWnd& w) {
    const QImage& curve = w.CurveLayer();
    const PixelRect& p = w.Layout().plot;
    for (int y = 0; y < curve.height(); ++y)
        for (int x = 0; x < curve.width(); ++x) {
            const bool inside = x > p.left && x < p.right && y > p.top && y < p.bottom;
            if (!inside && curve.pixelColor(x, y) != QColor(Qt::white)) return false;
        }
    return true;
}

int CurvePixels(const CReceivingProfileWnd& w) {
    int n = 0;
    const QImage& curve = w.CurveLayer();
    for (int y = 0; y < curve.height(); ++y)
        for (int x = 0; x < curve.width(); ++x) n += curve.pixelColor(x, y) != QColor(Qt::white);
    return n;
}

TEST_F(ReceivingProfileTest, FarPointsAreClippedToThePlot) {
    CReceivingProfileWnd w;
    w.resize(300, 200);
    w.automaticXRange = false;
    w.Graph().xMinimum = 0.0;
    w.Graph().xMaximum = 10.0;
    w.RebuildLayers();
    // Across the plot far beyond both ends, then up and down through it far beyond the limits.
    const double x[] = {-50.0, 60.0, 5.0, 5.0};
    const double y[] = {0.0, 0.0, 1e9, -1e9};
    w.PlotCurve(x, y, 4);
    const PixelRect& p = w.Layout().plot;
    const int midRow = (p.top + p.bottom) / 2, midColumn = (p.left + p.right) / 2;
    int across = 0, upDown = 0;
    const auto drawn = [&](int xx, int yy) { return w.CurveLayer().pixelColor(xx, yy) != QColor(Qt::white); };
    for (int xx = p.left + 1; xx < p.right; ++xx)
        across += drawn(xx, midRow) || drawn(xx, midRow + 1) || drawn(xx, midRow - 1);
    for (int yy = p.top + 1; yy < p.bottom; ++yy)
        upDown += drawn(midColumn, yy) || drawn(midColumn + 1, yy) || drawn(midColumn - 1, yy);
    EXPECT_GE(across, p.Width() - 2);
    EXPECT_GE(upDown, p.Height() - 2);
    EXPECT_TRUE(NothingOutsideThePlot(w));
    // Where the curve crosses the graph, the picture takes the curve's colour.
    const QImage composed = w.Composed();
    bool darkened = false;
    for (int yy = 0; yy < composed.height() && !darkened; ++yy)
        for (int xx = 0; xx < composed.width() && !darkened; ++xx)
            darkened = composed.pixelColor(xx, yy) == QColor(0, 0, 192);
    EXPECT_TRUE(darkened);
}

TEST_F(ReceivingProfileTest, EqualOrUndefinedLimitsDrawNothingWrong) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double xmin, xmax, ymin, ymax;
    } cases[] = {{5.0, 5.0, 3.0, 3.0}, {nan, nan, nan, 1.0}, {0.0, 1e308, -1e308, 1e308}, {2.0, 1.0, 1.0, -1.0}};
    for (const Case& c : cases) {
        CReceivingProfileWnd w;
        w.resize(240, 160);
        w.automaticXRange = false;
        w.Graph().xMinimum = c.xmin;
        w.Graph().xMaximum = c.xmax;
        w.yMinimum = c.ymin;
        w.yMaximum = c.ymax;
        w.RebuildLayers();
        const double x[] = {c.xmin, nan, 5.0, c.xmax};
        const double y[] = {c.ymin, 1.0, nan, c.ymax};
        w.PlotCurve(x, y, 4);
        EXPECT_TRUE(NothingOutsideThePlot(w)) << c.xmin << " " << c.xmax;
        EXPECT_LT(w.Graph().xMinimum, w.Graph().xMaximum);
        w.grab();  // paints
    }
}

TEST_F(ReceivingProfileTest, TheStoredProfileStopsTheCurveAtCapacity) {
    CReceivingProfileWnd w;
    w.resize(300, 200);
    w.storedHeights.assign(CReceivingProfileWnd::kCapacity, 0.0);
    w.storedPointCount = CReceivingProfileWnd::kCapacity;
    w.RebuildLayers();
    const int stored = CurvePixels(w);
    EXPECT_GT(stored, 100);  // a flat line across the plot
    const double x[] = {0.0, 1.0};
    const double y[] = {-5.0, 5.0};
    w.PlotCurve(x, y, 2);
    EXPECT_EQ(CurvePixels(w), stored);
}

} // namespace
} // namespace rg
