// Spectrum view: the sinusoid's line at its wavelength, the filter transmission at half height at
// the cutoff, the axis before any analysis, the X zoom commands and the scaling question.
#include "ViewFixtures.h"

#include "app/views/RugolithSpectView.h"
#include "platform/core/ScriptedHost.h"
#include "resources/ViewIds.h"

#include <QPainter>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace rg {
namespace {

const QColor kSpectrumColour(0, 0, 128);
const QColor kTransmissionColour(128, 128, 128);

QImage Render(CRugolithSpectView& view, int w = 800, int h = 500) {
    QImage image(w, h, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter painter(&image);
    view.Draw(painter, image.rect());
    return image;
}

// Row of the pixel of the colour in the column nearest to the row wanted; -1 when none.
int NearestRowOfColour(const QImage& image, int column, int wanted, const GraphRect& plot, QColor colour) {
    int best = -1;
    for (int y = plot.top + 1; y < plot.bottom; ++y) {
        if ((image.pixel(column, y) & 0xFFFFFF) != (colour.rgb() & 0xFFFFFF)) continue;
        if (best < 0 || std::abs(y - wanted) < std::abs(best - wanted)) best = y;
    }
    return best;
}

TEST(SpectrumView, SineLineDrawnAtItsWavelengthAndAmplitude) {
    CRugolithDoc doc;
    test::FillSinusoidSpectrum(doc);
    doc.ShowFilterTrans = false;
    CRugolithSpectView view(doc);
    const QImage image = Render(view);
    const CClickableProfileGraph& g = view.Graph();
    EXPECT_EQ(g.lowerDecade, -3);  // 0.001 mm .. 20 mm shown as whole decades 0.001 .. 100
    EXPECT_EQ(g.upperDecade, 2);
    const int column = g.XToPixel(0.25);
    int top = g.plotRect.bottom;
    int left = g.plotRect.right, right = g.plotRect.left;
    for (int y = g.plotRect.top + 1; y < g.plotRect.bottom; ++y)
        for (int x = g.plotRect.left + 1; x < g.plotRect.right; ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (kSpectrumColour.rgb() & 0xFFFFFF)) {
                top = std::min(top, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_NEAR(top, g.YToPixel(1.0), 1);
    // Every stroke of the curve lies at the line: the mean (line 0) draws no stroke at 20 mm.
    EXPECT_GE(left, column - 2);
    EXPECT_LE(right, column + 2);
}

TEST(SpectrumView, RoughnessTransmissionIsAtHalfHeightAtTheCutoff) {
    CRugolithDoc doc;
    test::FillSinusoidSpectrum(doc);
    EXPECT_NEAR(CRugolithSpectView::RoughnessTransmission(doc, 0.8), 0.5, 1e-15);
    EXPECT_NEAR(CRugolithSpectView::WavinessTransmission(doc, 0.8), 0.5, 1e-15);
    EXPECT_NEAR(CRugolithSpectView::RoughnessTransmission(doc, 0.08), 1.0, 1e-12);
    EXPECT_NEAR(CRugolithSpectView::RoughnessTransmission(doc, 8.0), 1.0 - std::exp(-std::log(2.0) * 0.01), 1e-15);
    // No filter named: no roughness transmission to show.
    doc.FilterType = 9;
    EXPECT_EQ(CRugolithSpectView::RoughnessTransmission(doc, 8.0), 1.0);
    doc.FilterType = 0;
    doc.LsFilterApplied = true;
    doc.LsCutoffMM = 0.0025;
    EXPECT_NEAR(CRugolithSpectView::RoughnessTransmission(doc, 0.0025), 0.5 * (1.0 - std::exp(-std::log(2.0) * 102400.0)), 1e-12);
    doc.LsFilterApplied = false;

    CRugolithSpectView view(doc);
    view.Graph().gridColour = QColor(230, 230, 230);  // keep the grid apart from the grey curves
    const QImage image = Render(view);
    const CClickableProfileGraph& g = view.Graph();
    const int column = g.XToPixel(0.8);
    const int wanted = g.YToPixel(0.5 * g.yMaximum);
    const int found = NearestRowOfColour(image, column, wanted, g.plotRect, kTransmissionColour);
    ASSERT_GE(found, 0);
    EXPECT_LE(std::abs(found - wanted), 1 + g.framePenWidth);
    // At half the cutoff the roughness passes 15/16 of the amplitude.
    const int shortColumn = g.XToPixel(0.4);
    const int topRow = g.YToPixel(g.yMaximum * 0.9375);
    const int near = NearestRowOfColour(image, shortColumn, topRow, g.plotRect, kTransmissionColour);
    EXPECT_LE(std::abs(near - topRow), 1 + g.framePenWidth);
    test::SaveScreen(image, "spectrum-sine");
}

TEST(SpectrumView, BeforeAnyAnalysisTheAxesSpanTheDefaults) {
    CRugolithDoc doc;
    CRugolithSpectView view(doc);
    Render(view);
    const CClickableProfileGraph& g = view.Graph();
    EXPECT_EQ(g.lowerDecade, -3);
    EXPECT_EQ(g.upperDecade, 1);
    EXPECT_DOUBLE_EQ(g.yMinimum, 0.0);
    EXPECT_DOUBLE_EQ(g.yMaximum, 10.0);
    EXPECT_TRUE(g.logarithmicX);
    EXPECT_FALSE(g.showYCursors);
}

TEST(SpectrumView, DamagedCountsAndFlatSpectraNeitherCrashNorHang) {
    CRugolithDoc doc;
    test::FillSinusoidSpectrum(doc);
    CRugolithSpectView view(doc);
    for (int count : {-3, 0, 1, 2, 2000000000}) {
        doc.SpectrumCount = count;
        Render(view);
    }
    doc.SpectrumCount = 100;
    for (int i = 0; i < 100; ++i) doc.SpectrumAmplitude[i] = 0.0;
    doc.SpectrumMaxAmplitude = 0.0;
    Render(view);
    doc.SpectrumMaxAmplitude = std::nan("");
    doc.SpectrumAmplitude[5] = std::nan("");
    doc.SpectrumYMaxUM = doc.SpectrumYMinUM = 3.0;
    doc.SpectrumAutoScale = false;
    Render(view);
    SUCCEED();
}

TEST(SpectrumView, ExpandOrdersCrossedCursorsAndContractRestoresTheFullRange) {
    CRugolithDoc doc;
    test::FillSinusoidSpectrum(doc);
    CRugolithSpectView view(doc);
    view.resize(700, 400);
    view.OnUpdate();
    CClickableProfileGraph& g = view.Graph();
    EXPECT_FALSE(view.CanContractSpectrumX());
    g.xCursorValue[0] = 0.5;
    g.xCursorValue[1] = 0.05;
    view.OnExpandSpectrumX();
    EXPECT_DOUBLE_EQ(g.xMinimum, 0.05);
    EXPECT_DOUBLE_EQ(g.xMaximum, 0.5);
    EXPECT_TRUE(g.xRangeHeld);
    EXPECT_EQ(view.HistoryCount(), 1);
    EXPECT_EQ(g.lowerDecade, -2);
    EXPECT_EQ(g.upperDecade, 0);
    // Coincident cursors give no range: nothing changes.
    g.xCursorValue[0] = g.xCursorValue[1] = 0.1;
    view.OnExpandSpectrumX();
    EXPECT_EQ(view.HistoryCount(), 1);
    for (int i = 0; i < 12; ++i) {
        g.xCursorValue[0] = 0.01;
        g.xCursorValue[1] = 1.0;
        view.OnExpandSpectrumX();
    }
    EXPECT_EQ(view.HistoryCount(), kZoomHistoryDepth);
    view.OnContractSpectrumX();
    EXPECT_DOUBLE_EQ(g.xMinimum, 0.001);
    EXPECT_DOUBLE_EQ(g.xMaximum, 20.0);
    EXPECT_TRUE(view.CanContractSpectrumX());  // stays enabled until a non-held layout
    doc.SpectrumViewReset = true;
    view.OnUpdate();
    EXPECT_FALSE(g.xRangeHeld);
    EXPECT_FALSE(view.CanContractSpectrumX());
}

TEST(SpectrumView, DraggingMovesAnXCursorNeverTheHiddenYPair) {
    CRugolithDoc doc;
    test::FillSinusoidSpectrum(doc);
    CRugolithSpectView view(doc);
    view.resize(700, 400);
    view.show();
    view.OnUpdate();
    CClickableProfileGraph& g = view.Graph();
    const int before = g.xCursorColumn[0];
    const QPoint press(before + 15, g.plotRect.top + 2);  // near the top, where a Y cursor row could sit
    QTest::mousePress(&view, Qt::LeftButton, {}, press);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, press);
    EXPECT_EQ(g.xCursorColumn[0], before + 15);
    EXPECT_NEAR(g.xCursorValue[0], g.PixelToX(before + 15), 1e-12);
    test::SaveScreen(view.RenderWindowPicture(), "spectrum-view");
}

TEST(SpectrumView, ScalingAsksBeforeTurningAMinimumAboveTheMaximumNegative) {
    CRugolithDoc doc;
    test::FillSinusoidSpectrum(doc);
    ScriptedHost host;
    doc.SetHost(&host);
    CRugolithSpectView view(doc);
    view.resize(600, 400);
    view.OnUpdate();
    view.OnSpectrumScaling();  // no dialog yet: nothing happens
    EXPECT_TRUE(host.messages.empty());
    auto dialog = [](double minimum, double maximum, bool metric) {
        return [=](QWidget*, YAxisDialogValues& v) {
            v.autoScale = false;
            v.yMinimum = minimum;
            v.yMaximum = maximum;
            v.metric = metric;
            return true;
        };
    };
    view.SetYAxisDialog(dialog(5.0, 2.0, true));
    host.answers = {Answer::Yes};
    view.OnSpectrumScaling();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Do you wish to convert minimum to negative?");
    EXPECT_DOUBLE_EQ(doc.SpectrumYMinUM, -5.0);
    EXPECT_DOUBLE_EQ(doc.SpectrumYMaxUM, 2.0);
    EXPECT_FALSE(doc.SpectrumAutoScale);
    EXPECT_EQ(host.viewUpdates, 1);
    // Cancel abandons the command.
    view.SetYAxisDialog(dialog(7.0, 3.0, true));
    host.answers = {Answer::Cancel};
    view.OnSpectrumScaling();
    EXPECT_DOUBLE_EQ(doc.SpectrumYMinUM, -5.0);
    // A positive minimum below the maximum asks nothing; inch values are stored in µm.
    view.SetYAxisDialog(dialog(100.0, 400.0, false));
    view.OnSpectrumScaling();
    EXPECT_EQ(host.messages.size(), 2u);
    EXPECT_NEAR(doc.SpectrumYMinUM, 2.54, 1e-12);
    EXPECT_NEAR(doc.SpectrumYMaxUM, 10.16, 1e-12);
    EXPECT_FALSE(doc.Metric);
    doc.SetHost(nullptr);
}

// A pane made before the layout gives it a size (every rebuild, every start) keeps its cursor
// reset for the first drawing that has room: the cursors land at a third and two thirds of the
// axis, never on its left end.
TEST(SpectrumView, CursorsOfAPaneDrawnBeforeItHasASizeLandOnTheAxisThirds) {
    for (const bool analysed : {false, true}) {
        SCOPED_TRACE(analysed);
        CRugolithDoc doc;
        if (analysed) test::FillSinusoidSpectrum(doc);
        doc.SpectrumViewReset = true;
        CRugolithSpectView view(doc);
        view.resize(0, 0);
        view.OnUpdate();  // what the frame's update of all views does to a fresh pane
        view.resize(700, 400);
        view.OnUpdate();
        CClickableProfileGraph& g = view.Graph();
        const int w = g.plotRect.Width();
        EXPECT_EQ(g.xCursorColumn[0], g.plotRect.left + w / 3);
        EXPECT_EQ(g.xCursorColumn[1], g.plotRect.left + w * 2 / 3);
        EXPECT_GT(g.xCursorValue[0], g.xMinimum * 1.5);
        EXPECT_LT(g.xCursorValue[0], g.xCursorValue[1]);
        EXPECT_NE(g.XReadoutText(g.xCursorValue[0]), QStringLiteral("(0.0010)"));
    }
}

} // namespace
} // namespace rg
