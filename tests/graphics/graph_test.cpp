/*
 * Tests CClickableProfileGraph: Y range and grid rounding, logarithmic X decades, value-to-pixel
 * mapping, label and read-out texts, fitting numbers into narrow room, cursor and selection-box
 * handling of forwarded mouse events, and the drawing of height profiles. Draw, run here through
 * DrawInto onto a white QImage of a chosen resolution, fills the derived state the tests then
 * read: scales, decades, precisions, pen widths and repaired ranges. Pixel conversions, cursor
 * resets and mouse handling in these tests follow a Draw. Marks are painted with DrawMarks over a
 * copy of the cached picture, and several checks compare whole images pixel for pixel.
 */
#include "graphics/AxisLabels.h"
#include "graphics/ClickableProfileGraph.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace rg {
namespace {

// NaN and infinity feed the range, pixel-rounding and search tests.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Qt stores resolution as dots per metre, so dpi is divided by 0.0254: 96 dpi gives
// lround(3779.53) = 3780. Pen widths and grid dots are checked against this resolution.
QImage WhiteImage(int w = 500, int h = 200, int dpi = 96) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    return image;
}

// Exact comparisons with opaque black and white; pixel() on an RGB32 image returns full alpha.
bool IsBlack(const QImage& image, int x, int y) { return image.pixel(x, y) == qRgb(0, 0, 0); }
bool IsWhite(const QImage& image, int x, int y) { return image.pixel(x, y) == qRgb(255, 255, 255); }

// The painter ends when the function returns, so drawing is complete when the caller reads the
// image.
void DrawInto(CClickableProfileGraph& graph, QImage& image) {
    QPainter painter(&image);
    graph.Draw(painter);
}

// With the default Y range the automatic grid steps by 2 from -10.
TEST(ClickableProfileGraph, ConstructionGivesTheAutomaticGridOfTheDefaultRange) {
    CClickableProfileGraph graph;
    EXPECT_DOUBLE_EQ(graph.yGridStep, 2.0);
    EXPECT_DOUBLE_EQ(graph.firstYGridLine, -10.0);
}

TEST(ClickableProfileGraph, RoundYRangeRoundsOutwardAndKeepsAStoredGridThroughZero) {
    CClickableProfileGraph graph;
    // With a stored step of 5, the range still rounds out to -4..10. The first grid line is the
    // multiple of 5 at or below -4, so the lines pass through zero.
    graph.autoYGrid = false;
    graph.yGridStep = 5.0;
    graph.RoundYRange(-3.7, 8.2);
    EXPECT_DOUBLE_EQ(graph.yMinimum, -4.0);
    EXPECT_DOUBLE_EQ(graph.yMaximum, 10.0);
    EXPECT_DOUBLE_EQ(graph.firstYGridLine, -5.0);

    // With the automatic grid, the step comes from the rounded range instead.
    graph.autoYGrid = true;
    graph.SetYAxis(true, -3.7, 8.2);
    EXPECT_DOUBLE_EQ(graph.yGridStep, 2.0); // the rounded range 14: f = 1.4 gives 0.2 x 10
    EXPECT_DOUBLE_EQ(graph.firstYGridLine, -4.0);
}

TEST(ClickableProfileGraph, InchDisplayRoundsInMicroinches) {
    CClickableProfileGraph graph;
    graph.metric = false;
    // Rounding happens in the displayed unit and is stored back multiplied by 0.0254: 40 uin
    // becomes 1.016.
    graph.RoundYRange(0.0, 1.0); // 39.37 uin: p = 10, f = 3.9 -> step 5 uin
    EXPECT_NEAR(graph.yMinimum, 0.0, 1e-12);
    EXPECT_NEAR(graph.yMaximum, 40.0 * 0.0254, 1e-12);
    EXPECT_NEAR(graph.yGridStep, 5.0 * 0.0254, 1e-12); // 40 uin: f = 4 -> 0.5 x 10
}

TEST(ClickableProfileGraph, LogarithmicAxisSpansWholeDecades) {
    CClickableProfileGraph graph;
    graph.logarithmicX = true;
    graph.xMinimum = 0.0025;
    graph.xMaximum = 8.0;
    QImage image = WhiteImage();
    DrawInto(graph, image);
    // log10 0.0025 is about -2.6, floored to -3, and log10 8 is about 0.9, raised to 1. The axis
    // therefore runs from 0.001 to 10, edge to edge.
    EXPECT_EQ(graph.lowerDecade, -3);
    EXPECT_EQ(graph.upperDecade, 1);
    EXPECT_DOUBLE_EQ(graph.lowerDecadeValue, 0.001);
    EXPECT_DOUBLE_EQ(graph.upperDecadeValue, 10.0);
    EXPECT_EQ(graph.XToPixel(0.001), graph.plotRect.left);
    EXPECT_EQ(graph.XToPixel(10.0), graph.plotRect.right);
    EXPECT_NEAR(graph.PixelToX(graph.XToPixel(0.1)), 0.1, 0.1 * 0.02);
    // Values a log axis cannot show land far off the plot instead of overflowing.
    EXPECT_EQ(graph.XToPixel(0.0), -kPixelLimit);
    EXPECT_EQ(graph.XToPixel(-1.0), -kPixelLimit);

    // With no positive minimum, only the lower decade of -6 and its order below the upper one are
    // checked.
    graph.xMinimum = -5.0; // no positive minimum: six decades below the first
    graph.xMaximum = 1e-7;
    DrawInto(graph, image);
    EXPECT_EQ(graph.lowerDecade, -6);
    EXPECT_GT(graph.upperDecade, graph.lowerDecade);
}

TEST(ClickableProfileGraph, EveryRangeDrawsWithFiniteScalesAndBoundedGrids) {
    struct Case { const char* what; double x0, x1, y0, y1; };
    // The cases cover empty, reversed, non-finite and denormal ranges. After Draw, each must come
    // back as a finite increasing range with positive finite scales, on both linear and log axes.
    const Case cases[] = {
        {"ordinary", 0.0, 4.0, -2.5, 3.0},
        {"tiny", 1.0, 1.0 + 1e-9, 1e-7, 3e-7},
        {"huge", -1e300, 1e300, -1e200, 1e250},
        {"negative", -12.0, -3.0, -900.0, -100.0},
        {"equal", 2.0, 2.0, 0.0, 0.0},
        {"reversed", 5.0, 1.0, 10.0, -10.0},
        {"nan", kNaN, 3.0, kNaN, kNaN},
        {"infinite", -kInf, kInf, 0.0, kInf},
        {"denormal", 0.0, 1e-320, 0.0, 5e-324},
    };
    for (const bool log : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (log ? " log" : " linear"));
            CClickableProfileGraph graph;
            graph.logarithmicX = log;
            graph.xMinimum = c.x0;
            graph.xMaximum = c.x1;
            graph.SetYAxis(true, c.y0, c.y1);
            QImage image = WhiteImage();
            DrawInto(graph, image);
            EXPECT_TRUE(std::isfinite(graph.xMinimum) && std::isfinite(graph.xMaximum));
            EXPECT_LT(graph.xMinimum, graph.xMaximum);
            EXPECT_LT(graph.yMinimum, graph.yMaximum);
            EXPECT_TRUE(std::isfinite(graph.xScale) && graph.xScale > 0.0);
            EXPECT_TRUE(std::isfinite(graph.yScale) && graph.yScale > 0.0);
            EXPECT_GT(graph.yGridStep, 0.0);
            // At most 60 grid steps lie between the first line and the top.
            EXPECT_LE((graph.yMaximum - graph.firstYGridLine) / graph.yGridStep, 60.0);
            // The frame is there.
            EXPECT_TRUE(IsBlack(image, graph.plotRect.left, 50));
            EXPECT_TRUE(IsBlack(image, graph.plotRect.right, 50));
        }
    }
}

TEST(ClickableProfileGraph, ATinyUserGridStepIsThinnedNotLoopedThrough) {
    CClickableProfileGraph graph;
    // A step of 1e-9 over 1e6, and 5e-324 for X, would mean an enormous number of lines. Draw must
    // still finish and leave the stored steps as set.
    graph.autoYGrid = false;
    graph.autoXGrid = false;
    graph.yMinimum = 0.0;
    graph.yMaximum = 1e6;
    graph.yGridStep = 1e-9;
    graph.firstYGridLine = -1e12;
    graph.xGridStep = 5e-324;
    graph.firstXGridLine = 0.0;
    QImage image = WhiteImage();
    DrawInto(graph, image); // ends: the lines are thinned to a bounded number
    EXPECT_DOUBLE_EQ(graph.yGridStep, 1e-9) << "the stored step is the owner's";
}

TEST(ClickableProfileGraph, PrecisionAndPenWidthsFollowRangeAndDevice) {
    CClickableProfileGraph graph;
    graph.yMinimum = 0.0;
    graph.yMaximum = 0.0005;
    QImage screen = WhiteImage(500, 200, 96);
    DrawInto(graph, screen);
    // A range of 0.0005 gets four decimals and 0.001 gets three. From 96 to 600 dpi, the thick pen
    // grows from 3 to 24 and the frame pen from 1 to 2, while the grid pen stays 1.
    EXPECT_EQ(graph.yPrecision, 4);
    EXPECT_EQ(graph.thickPenWidth, 3);
    EXPECT_EQ(graph.framePenWidth, 1);
    EXPECT_EQ(graph.gridPenWidth, 1);

    graph.yMaximum = 0.001;
    QImage printer = WhiteImage(500, 200, 600);
    DrawInto(graph, printer);
    EXPECT_EQ(graph.yPrecision, 3);
    EXPECT_EQ(graph.thickPenWidth, 24);
    EXPECT_EQ(graph.framePenWidth, 2);
    EXPECT_EQ(graph.gridPenWidth, 1);
}

// The grid is dotted alike on the screen and on paper: its dots and gaps are as long at a
// printer's resolution as at the screen's, not a few printer pixels that read as a solid line.
TEST(ClickableProfileGraph, TheGridsDotsAreAsLongOnPaperAsOnTheScreen) {
    for (const int dpi : {96, 600, 1200}) {
        SCOPED_TRACE(dpi);
        CClickableProfileGraph graph;
        graph.plotRect = {50, 20, 950, 380};
        QImage image = WhiteImage(1000, 400, dpi);
        DrawInto(graph, image);
        // The second grid line is checked; the assert keeps it off zero.
        const double v = graph.firstYGridLine + graph.yGridStep;
        ASSERT_NE(v, 0.0);
        const int row = graph.YToPixel(v);
        ASSERT_GT(row, graph.plotRect.top);
        ASSERT_LT(row, graph.plotRect.bottom);
        // The runs of drawn and of blank pixels along the line, inside the plot.
        int longestGap = 0, longestDot = 0, run = 0;
        bool drawn = false;
        // Two columns on the left and one on the right are skipped, so frame pixels are not
        // counted as dots.
        for (int x = graph.plotRect.left + 2; x < graph.plotRect.right - 1; ++x) {
            const bool here = !IsWhite(image, x, row);
            // When a pixel switches between ink and blank, the run that just ended updates the
            // longest of its kind. The final run is not counted.
            if (here != drawn) {
                (drawn ? longestDot : longestGap) = std::max(drawn ? longestDot : longestGap, run);
                run = 0;
                drawn = here;
            }
            ++run;
        }
        // One screen pixel is dpi / 96 device pixels. At 600 dpi the gap should be about 12.5 and
        // the dot about 6.25, within 1 plus 35 percent of a screen pixel.
        const double screenPixel = dpi / 96.0;
        EXPECT_NEAR(longestGap, 2.0 * screenPixel, 1.0 + screenPixel * 0.35);
        EXPECT_NEAR(longestDot, screenPixel, 1.0 + screenPixel * 0.35);
    }
}

TEST(ClickableProfileGraph, LabelAndReadoutTexts) {
    CClickableProfileGraph graph;
    graph.xPrecision = 3;
    EXPECT_EQ(graph.XLabelText(1.25).toStdString(), "1.250");
    graph.metric = false;
    // Inch labels and read-outs carry the digits of the millimetre ones.
    EXPECT_EQ(graph.XLabelText(25.4).toStdString(), "1.00000");
    EXPECT_EQ(graph.XLabelText(4.0).toStdString(), "0.15748");
    EXPECT_EQ(graph.XReadoutText(0.1234).toStdString(), "(0.004858)");
    // customUnits switches the inch conversion off, so the metric text returns.
    graph.customUnits = true;
    EXPECT_EQ(graph.XLabelText(25.4).toStdString(), "25.400");
    graph.metric = true;
    graph.customUnits = false;
    // The read-out subtracts xReadoutOffset: 1.75 - 0.5 = 1.25, shown with four decimals.
    graph.xReadoutOffset = 0.5;
    EXPECT_EQ(graph.XReadoutText(1.75).toStdString(), "(1.2500)");
    // microX scales the read-out by 1000 and shows three decimals: 1250.000.
    graph.microX = true;
    EXPECT_EQ(graph.XReadoutText(1.75).toStdString(), "(1250.000)");
    graph.yMinimum = -10.0;
    graph.yMaximum = 10.0;
    EXPECT_EQ(graph.YReadoutText(-1.5).toStdString(), "(-1.500)");
    graph.metric = false;
    // In inch mode, a Y value of 0.0254 reads as 1.000.
    EXPECT_EQ(graph.YReadoutText(0.0254).toStdString(), "(1.000)");
}

// The height labels and the Y cursor read-outs stay inside the margin left of the plot, whatever
// the heights: the usual texts as they were, longer numbers shortened, then in powers of ten.
TEST(ClickableProfileGraph, HeightLabelsAndReadoutsKeepToTheirMarginAtAnyMagnitude) {
    struct Case {
        double top, bottom;
        bool metric;
        const char* topText;  // as drawn, when the case names it
    };
    const Case cases[] = {
        {2.0, -2.0, true, "2.000"},         {1234.5, -10.0, true, "1234.500"},
        {4.8e11, -4.8e11, true, nullptr},   {-3.0e-7, -3.1e-7, true, nullptr},
        {1e300, -1e300, true, nullptr},     {4.8e11, 0.0, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.top << " .. " << c.bottom << (c.metric ? " um" : " uin"));
        // The margins of an 800 x 400 profile pane.
        CClickableProfileGraph graph;
        // yLabelBand starts six pixels in from the image edge and ends one pixel left of the plot.
        graph.plotRect = {120, 80, 776, 360};
        graph.xLabelBand = {120, 362, 776, 388};
        graph.yLabelBand = {6, 80, 119, 360};
        graph.yMaximum = c.top;
        graph.yMinimum = c.bottom;
        graph.metric = c.metric;
        // Y cursors are shown, so their read-outs are drawn into the same margin as the labels.
        graph.showYCursors = true;
        QImage image = WhiteImage(800, 400);
        QPainter painter(&image);
        graph.Draw(painter);
        graph.ResetYCursors();
        graph.DrawYCursors(painter);
        painter.setFont(graph.axisFont);
        // Given ample room, FitNumber keeps the plain text at yPrecision: 1234.5 gives 1234.500.
        if (c.topText) {
            EXPECT_EQ(FitNumber(painter, c.top, graph.yPrecision, 10000).text.toStdString(), c.topText);
        }
        painter.end();
        int inkInBand = 0;
        for (int y = 0; y < image.height(); ++y) {
            // Every pixel left of the band must stay white on every row, while the band itself
            // must carry ink.
            for (int x = 0; x < graph.yLabelBand.left; ++x) ASSERT_TRUE(IsWhite(image, x, y)) << x << ", " << y;
            for (int x = graph.yLabelBand.left; x < graph.yLabelBand.right; ++x) inkInBand += IsWhite(image, x, y) ? 0 : 1;
        }
        EXPECT_GT(inkInBand, 100) << "labels and read-outs are drawn";
    }
}

TEST(ClickableProfileGraph, ANumberTooWideForItsRoomLosesDecimalsThenGoesToPowersOfTen) {
    QImage image = WhiteImage();
    QPainter painter(&image);
    painter.setFont(MakeArialFont(14));
    const auto fitted = [&](double v, int room) { return FitNumber(painter, v, 3, room).text.toStdString(); };
    const auto width = [&](const char* text) { return TextWidth(painter, QString::fromLatin1(text)); };
    // The exact width of the full text fits, and one pixel less drops a decimal. Large values use
    // exponent form, which loses its decimals in turn.
    EXPECT_EQ(fitted(12345.678, width("12345.678")), "12345.678");
    EXPECT_EQ(fitted(12345.678, width("12345.678") - 1), "12345.68");
    EXPECT_EQ(fitted(-4.8e11, width("-4.800e+011")), "-4.800e+011");
    EXPECT_EQ(fitted(-4.8e11, width("-5e+011")), "-5e+011");
    // No room even for that: the same text in a smaller font, within the room.
    const FittedText tight = FitNumber(painter, -4.8e11, 3, width("-5e+011") / 2, QStringLiteral("(%1)"));
    EXPECT_EQ(tight.text.toStdString(), "(-5e+011)");
    EXPECT_LE(QFontMetrics(tight.font, &image).horizontalAdvance(tight.text), width("-5e+011") / 2);
}

TEST(ClickableProfileGraph, PixelConversionsRoundHalfAwayFromZeroAndInvert) {
    // Halves round away from zero. Values past the range clamp to kPixelLimit, and NaN goes to
    // -kPixelLimit.
    EXPECT_EQ(RoundPixel(2.5), 3);
    EXPECT_EQ(RoundPixel(-2.5), -3);
    EXPECT_EQ(RoundPixel(-2.4), -2);
    EXPECT_EQ(RoundPixel(1e300), kPixelLimit);
    EXPECT_EQ(RoundPixel(kNaN), -kPixelLimit);

    CClickableProfileGraph graph;
    graph.xMinimum = -3.0;
    graph.xMaximum = 7.0;
    QImage image = WhiteImage();
    DrawInto(graph, image);
    // A round trip through a pixel may move a value by at most half a pixel's width in data units.
    // The Y check uses the default span of 20 over the plot height.
    const double pixelWidth = (graph.xMaximum - graph.xMinimum) / graph.plotRect.Width();
    for (double x = -3.0; x <= 7.0; x += 0.37) {
        EXPECT_NEAR(graph.PixelToX(graph.XToPixel(x)), x, pixelWidth / 2 + 1e-12);
        EXPECT_NEAR(graph.PixelToY(graph.YToPixel(x)), x, 20.0 / graph.plotRect.Height() / 2 + 1e-12);
    }
    EXPECT_EQ(graph.XToPixel(-3.0), graph.plotRect.left);
    EXPECT_EQ(graph.YToPixel(10.0), graph.plotRect.top);
    EXPECT_EQ(graph.YToPixel(-10.0), graph.plotRect.bottom);
}

TEST(ClickableProfileGraph, NearestIndexByBisection) {
    const double up[] = {1.0, 2.0, 3.0};
    const double down[] = {3.0, 2.0, 1.0};
    int i = -1;
    // At 2.5, equally far from 2 and 3, both searches return the element holding 2. Values beyond
    // the ends give the end index.
    EXPECT_TRUE(CClickableProfileGraph::FindNearestIndex(up, 3, 2.5, i));
    EXPECT_EQ(i, 1);
    EXPECT_TRUE(CClickableProfileGraph::FindNearestIndexReversed(down, 3, 2.5, i));
    EXPECT_EQ(i, 1);
    EXPECT_TRUE(CClickableProfileGraph::FindNearestIndexReversed(down, 3, 1.5, i));
    EXPECT_EQ(i, 2);
    EXPECT_TRUE(CClickableProfileGraph::FindNearestIndex(up, 3, -5.0, i));
    EXPECT_EQ(i, 0);
    EXPECT_TRUE(CClickableProfileGraph::FindNearestIndex(up, 3, 50.0, i));
    EXPECT_EQ(i, 2);
    EXPECT_TRUE(CClickableProfileGraph::FindNearestIndex(up, 1, 50.0, i));
    EXPECT_EQ(i, 0);
    // With no elements, the search returns false and sets the index to 0.
    i = 5;
    EXPECT_FALSE(CClickableProfileGraph::FindNearestIndex(up, 0, 1.0, i));
    EXPECT_EQ(i, 0);
    EXPECT_FALSE(CClickableProfileGraph::FindNearestIndex(up, 3, kNaN, i));
    EXPECT_FALSE(CClickableProfileGraph::FindNearestIndexReversed(down, 3, kNaN, i));
    // With NaN inside the array, only that the search ends is checked.
    const double withNaN[] = {1.0, kNaN, kNaN, kNaN, 5.0};
    EXPECT_TRUE(CClickableProfileGraph::FindNearestIndex(withNaN, 5, 3.0, i)); // ends, whatever it finds

    // Against a linear scan: the index found is at the least distance.
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-100.0, 100.0);
    // Sizes run from 1 to 37, and rounding creates repeated values, so distances rather than
    // indices are compared with the linear scan.
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<double> a(1 + trial % 37);
        for (double& v : a) v = std::round(u(rng)); // repeated values too
        std::sort(a.begin(), a.end());
        std::vector<double> r(a.rbegin(), a.rend());
        const double x = u(rng) * 1.2;
        double best = 1e300;
        for (const double v : a) best = std::min(best, std::fabs(v - x));
        ASSERT_TRUE(CClickableProfileGraph::FindNearestIndex(a.data(), int(a.size()), x, i));
        EXPECT_EQ(std::fabs(a[i] - x), best);
        ASSERT_TRUE(CClickableProfileGraph::FindNearestIndexReversed(r.data(), int(r.size()), x, i));
        EXPECT_EQ(std::fabs(r[i] - x), best);
    }
}

// Plot 100..400 x 0..100; X cursors reset to columns 200 and 300, Y cursors to rows 33 and 66.
CClickableProfileGraph CursorGraph() {
    // Cursor mode makes a press move a cursor. Draw lays out the plot before the resets place the
    // cursors.
    CClickableProfileGraph graph;
    graph.interactionMode = CClickableProfileGraph::kCursorMode;
    QImage image = WhiteImage();
    DrawInto(graph, image);
    graph.ResetXCursors();
    graph.ResetYCursors();
    return graph;
}

TEST(ClickableProfileGraph, CursorsFollowForwardedMouseEvents) {
    {
        CClickableProfileGraph g = CursorGraph();
        ASSERT_EQ(g.xCursorColumn[0], 200);
        ASSERT_EQ(g.xCursorColumn[1], 300);
        ASSERT_EQ(g.yCursorRow[0], 33);
        ASSERT_EQ(g.yCursorRow[1], 66);
    }
    struct Case { const char* what; int x, y; bool starts; int col0, col1, row0, row1; };
    const Case cases[] = {
        {"nearer X cursor 2 moves it", 280, 5, true, 200, 280, 33, 66},
        {"a press on a cursor line moves nothing", 200, 5, true, 200, 300, 33, 66},
        {"the nearer pair is Y", 150, 60, true, 200, 300, 33, 60},
        {"X wins a tie between the pairs", 205, 38, true, 205, 300, 33, 66},
        {"right edge starts nothing", 400, 50, false, 200, 300, 33, 66},
        {"bottom edge starts nothing", 150, 100, false, 200, 300, 33, 66},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CClickableProfileGraph g = CursorGraph();
        EXPECT_EQ(g.OnLButtonDown(c.x, c.y), c.starts);
        EXPECT_EQ(g.buttonDown, c.starts);
        EXPECT_EQ(g.xCursorColumn[0], c.col0);
        EXPECT_EQ(g.xCursorColumn[1], c.col1);
        EXPECT_EQ(g.yCursorRow[0], c.row0);
        EXPECT_EQ(g.yCursorRow[1], c.row1);
        // The value fields must follow the moved columns and rows.
        EXPECT_DOUBLE_EQ(g.xCursorValue[0], g.PixelToX(g.xCursorColumn[0]));
        EXPECT_DOUBLE_EQ(g.xCursorValue[1], g.PixelToX(g.xCursorColumn[1]));
        EXPECT_DOUBLE_EQ(g.yCursorValue[1], g.PixelToY(g.yCursorRow[1]));
    }

    CClickableProfileGraph tie = CursorGraph();
    // 250 is 50 from both X cursors.
    tie.yCursorRow[0] = tie.yCursorRow[1] = -1000; // far away: the X pair is nearer
    ASSERT_TRUE(tie.OnLButtonDown(250, 50));
    EXPECT_EQ(tie.xCursorColumn[0], 250) << "equal distances move cursor 1";
    EXPECT_EQ(tie.xCursorColumn[1], 300);

    CClickableProfileGraph g = CursorGraph();
    // The press at 310 grabs X cursor 2, which is 10 away. The drag then carries it onto column
    // 400, where a press is refused.
    ASSERT_TRUE(g.OnLButtonDown(310, 5));
    EXPECT_TRUE(g.OnMouseMove(400, 50)) << "a move onto the right edge is followed";
    EXPECT_EQ(g.xCursorColumn[1], 400);
    EXPECT_FALSE(g.OnMouseMove(401, 50)) << "outside the plot";
    EXPECT_TRUE(g.OnLButtonUp());
    EXPECT_FALSE(g.OnMouseMove(350, 50)) << "no drag after the button is up";
    EXPECT_EQ(g.xCursorColumn[1], 400);

    // A pair that is not shown cannot be grabbed.
    CClickableProfileGraph hidden = CursorGraph();
    // With the Y pair hidden, a press one row from Y cursor 1 moves X cursor 1 instead.
    hidden.showYCursors = false;
    ASSERT_TRUE(hidden.OnLButtonDown(150, 34));
    EXPECT_EQ(hidden.xCursorColumn[0], 150);
    EXPECT_EQ(hidden.yCursorRow[0], 33);
}

TEST(ClickableProfileGraph, CursorsAreInvertedOverTheCachedPicture) {
    CClickableProfileGraph g = CursorGraph();
    g.showYCursors = false;
    const QImage cached = WhiteImage();
    // DrawMarks paints over a copy, leaving the cached picture untouched for the next paint.
    QImage shown = cached;
    {
        QPainter painter(&shown);
        g.DrawMarks(painter);
    }
    EXPECT_TRUE(IsBlack(shown, 200, 50));
    EXPECT_TRUE(IsBlack(shown, 300, 50));
    EXPECT_TRUE(IsWhite(shown, 250, 50));
    // A read-out was written into box 1.
    int dark = 0;
    // More than 10 dark pixels in the first read-out box show that its text was written.
    const GraphRect box = g.xReadoutBox[0];
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) dark += qGray(shown.pixel(x, y)) < 128;
    EXPECT_GT(dark, 10);

    // Two cursors on one column cancel, as inverting lines do.
    g.xCursorColumn[1] = 200;
    shown = cached;
    {
        QPainter painter(&shown);
        g.DrawMarks(painter);
    }
    EXPECT_TRUE(IsWhite(shown, 200, 50));
}

TEST(ClickableProfileGraph, SelectionBoxFollowsTheDragAndGoesWithTheButton) {
    CClickableProfileGraph g;
    QImage cached = WhiteImage();
    DrawInto(g, cached);
    ASSERT_EQ(g.interactionMode, CClickableProfileGraph::kSelectionBoxMode);
    EXPECT_FALSE(g.OnLButtonDown(90, 20)) << "outside the plot";
    // Corners and edges away from the grid lines (rows every 5, columns every 15 pixels).
    ASSERT_TRUE(g.OnLButtonDown(152, 22));
    EXPECT_TRUE(g.OnMouseMove(252, 62));
    EXPECT_FALSE(g.OnMouseMove(252, 62)) << "no change, no repaint";
    EXPECT_EQ(g.dragStart, QPoint(152, 22));
    EXPECT_EQ(g.dragCurrent, QPoint(252, 62));
    QImage shown = cached;
    {
        QPainter painter(&shown);
        g.DrawMarks(painter);
    }
    // Points on the left and bottom edges are inverted. A corner is inverted once, not cancelled
    // by its two edges, and the interior is unchanged.
    EXPECT_TRUE(IsBlack(shown, 152, 43));
    EXPECT_TRUE(IsBlack(shown, 203, 62));
    EXPECT_TRUE(IsBlack(shown, 152, 22)) << "corners inverted once";
    EXPECT_TRUE(IsWhite(shown, 203, 43));
    // After release, DrawMarks draws nothing, so the picture equals the cache.
    EXPECT_TRUE(g.OnLButtonUp());
    EXPECT_FALSE(g.buttonDown);
    shown = cached;
    {
        QPainter painter(&shown);
        g.DrawMarks(painter);
    }
    EXPECT_EQ(shown, cached);
}

TEST(ClickableProfileGraph, PlotHeightsDrawsOnlyWhatIsVisible) {
    CClickableProfileGraph g;
    g.xMinimum = 0.0;
    g.xMaximum = 4.0;
    g.SetYAxis(true, -1.0, 1.0);
    QImage image = WhiteImage();
    DrawInto(g, image);
    const QImage frame = image;
    const double five[] = {0.0, 0.5, -0.5, 0.5, 0.0};
    {
        QPainter painter(&image);
        painter.setPen(QPen(Qt::red, 1));
        // x from 0 to 4 over the 300-pixel plot puts 75 pixels between points. At least 8 red
        // pixels in the 5 by 5 square around the point at x = 2 show a mark there.
        g.PlotHeights(painter, five, 5, 0.0, 1.0, true);
    }
    // 75 pixels per point: markers at every point, e.g. around the point at x = 2.
    const int px = g.XToPixel(2.0), py = g.YToPixel(-0.5);
    int red = 0;
    for (int y = py - 2; y <= py + 2; ++y)
        for (int x = px - 2; x <= px + 2; ++x) red += image.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_GE(red, 8);
    // Nothing outside the plot interior.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Drawing keeps strictly inside the frame: the frame lines and everything outside must
            // match the frame picture.
            if (!(x > g.plotRect.left && x < g.plotRect.right && y > g.plotRect.top && y < g.plotRect.bottom)) {
                ASSERT_EQ(image.pixel(x, y), frame.pixel(x, y)) << x << "," << y;
            }
        }

    // A range beyond the data, one point, bad spacing: nothing to draw and no fault.
    QImage other = frame;
    {
        QPainter painter(&other);
        painter.setPen(QPen(Qt::red, 1));
        // Each of these calls must leave the picture unchanged: a range past the data, one point,
        // zero spacing, a NaN start and no data.
        g.xMinimum = 100.0;
        g.xMaximum = 200.0;
        g.PlotHeights(painter, five, 5, 0.0, 1.0, true);
        g.xMinimum = 0.0;
        g.xMaximum = 4.0;
        g.PlotHeights(painter, five, 1, 0.0, 1.0, true);
        g.PlotHeights(painter, five, 5, 0.0, 0.0, true);
        g.PlotHeights(painter, five, 5, kNaN, 1.0, true);
        g.PlotHeights(painter, nullptr, 5, 0.0, 1.0, true);
    }
    EXPECT_EQ(other, frame);
}

// Many points per pixel column are drawn as each column's extremes: the picture must be the one
// of every point handed to the painter, pixel for pixel, for the pens the views use.
TEST(ClickableProfileGraph, MergedColumnRunsDrawTheSamePixelsAsEveryPoint) {
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 0.3);
    const int n = 60000;
    std::vector<double> z(n), x(n), descending(n);
    for (int i = 0; i < n; ++i) {
        // Steps, spikes and flat stretches besides the noise, so that runs start and end on extremes.
        z[i] = std::sin(i * 0.0007) + noise(random) + (i % 7919 < 40 ? 2.5 : 0.0) + (i % 5000 < 300 ? 0.0 : 0.01 * i / n);
        // Flat stretches of 0.25 over the first 200 of every 3001 points.
        if (i % 3001 < 200) z[i] = 0.25;
        // x rises from 0.001 to about 100, past the 0..60 window, so part of the data lies outside
        // it.
        x[i] = 0.001 + i * (100.0 / n);
        descending[i] = 1.0 - static_cast<double>(i) / n;
    }
    struct PenCase {
        QPen pen;
        const char* name;
    };
    // Flat and round caps, a cosmetic pen and a dotted pen must each give identical images with
    // and without merging.
    const std::vector<PenCase> pens = {{QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin), "flat"},
                                       {QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin), "round"},
                                       {QPen(Qt::black, 0), "cosmetic"},
                                       {QPen(Qt::black, 1, Qt::DotLine), "dotted"}};
    for (const PenCase& c : pens) {
        for (int plot = 0; plot < 4; ++plot) {
            QImage images[2];
            for (int merged = 0; merged < 2; ++merged) {
                CClickableProfileGraph g;
                g.mergeColumnRuns = merged == 1;
                // Plot 0 draws all heights at 0.001 spacing, which is 60000 points over 0..60.
                // Plot 1 zooms to 7..9, plot 2 uses PlotXYVisible on a 1500-pixel image, and plot
                // 3 uses PlotXY with the descending series.
                g.xMinimum = plot == 1 ? 7.0 : 0.0;  // a zoomed part too
                g.xMaximum = plot == 1 ? 9.0 : 60.0;
                g.SetYAxis(true, -2.0, 3.5);
                images[merged] = WhiteImage(plot == 2 ? 1500 : 700, 300);
                DrawInto(g, images[merged]);
                QPainter painter(&images[merged]);
                painter.setPen(c.pen);
                if (plot <= 1) g.PlotHeights(painter, z.data(), n, 0.0, 0.001, false);
                if (plot == 2) g.PlotXYVisible(painter, x.data(), z.data(), n, false);
                if (plot == 3) g.PlotXY(painter, z.data(), descending.data(), n);
            }
            EXPECT_EQ(images[0], images[1]) << c.name << " plot " << plot;
        }
    }
}

TEST(ClickableProfileGraph, LongProfilesAndDescendingCurvesDraw) {
    CClickableProfileGraph g;
    g.xMinimum = 0.0;
    g.xMaximum = 750.0;
    g.SetYAxis(true, -1.0, 1.0);
    QImage image = WhiteImage();
    DrawInto(g, image);
    // 750000 heights at 0.001 span 0..750, about 2500 points per plot column.
    std::vector<double> heights(750000);
    for (size_t i = 0; i < heights.size(); ++i) heights[i] = std::sin(i * 0.001);
    std::vector<double> x(1000), y(1000);
    // x runs downward from 750 to 0.75, exercising a descending curve.
    for (int i = 0; i < 1000; ++i) { x[i] = 750.0 - i * 0.75; y[i] = std::cos(i * 0.01); }
    QPainter painter(&image);
    painter.setPen(Qt::black);
    g.PlotHeights(painter, heights.data(), int(heights.size()), 0.0, 0.001, false);
    g.PlotXYVisible(painter, x.data(), y.data(), 1000, false);
    // The narrower window is set without another Draw.
    g.xMinimum = 100.0;
    g.xMaximum = 200.0;
    g.PlotXYVisible(painter, x.data(), y.data(), 1000, false);
    painter.end();
    int black = 0;
    // Ink along the zero row shows that the curves were drawn across it.
    for (int i = g.plotRect.left + 1; i < g.plotRect.right; ++i) black += IsBlack(image, i, g.YToPixel(0.0));
    EXPECT_GT(black, 0);
}

} // namespace
} // namespace rg
