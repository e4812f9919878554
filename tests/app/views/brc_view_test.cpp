// Bearing-ratio view and probability graph: a Gaussian profile plots as a straight line, the
// probability scales sit where the normal quantiles put them, titles follow the modes, the Rk
// construction and the fit lines appear only when valid, and the height band opens the profile's
// Y-axis dialog.
#include "ViewFixtures.h"

#include "analysis/params/NormalDistribution.h"
#include "app/views/ResultViews.h"
#include "app/views/RugolithBRCView.h"
#include "resources/ViewIds.h"

#include <QPainter>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace rg {
namespace {

// Draws the view into a white RGB32 image the size of the view area; 3780 dots per metre is about
// 96 dpi, so the view lays out text as on a normal screen.
QImage Render(CRugolithBRCView& view, int w = 700, int h = 600) {
    QImage image(w, h, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter painter(&image);
    view.Draw(painter, image.rect());
    return image;
}

// Compares only the red, green and blue bytes of the pixel; the 0xFFFFFF mask drops the alpha byte
// of QRgb.
bool IsColour(const QImage& image, int x, int y, QColor c) { return (image.pixel(x, y) & 0xFFFFFF) == (c.rgb() & 0xFFFFFF); }

TEST(ProbabilityPlot, GaussianProfilePlotsAsAStraightLineOfSlopeMinusSigma) {
    CRugolithDoc doc;
    constexpr int n = 20000;
    test::FillGaussianBearing(doc, n, 20261215u);
    // Least-squares line of the central points: height = b + a z; a Gaussian of sigma 1 gives a = -1.
    double sz = 0, sh = 0, szz = 0, szh = 0;
    int m = 0;
    for (int j = 0; j < n; ++j) {
        const double z = doc.RoughnessNormalQuantiles[j];
        // Only quantiles within ±2.5 take part, leaving out the sparse tails, so the fit follows
        // the straight middle of the plot.
        if (std::fabs(z) > 2.5) continue;
        const double h = doc.RoughnessBearingCurveHeights[j];
        sz += z; sh += h; szz += z * z; szh += z * h; ++m;
    }
    // Least-squares slope a = (m Σzh − Σz Σh) / (m Σzz − (Σz)²), and intercept b = mean height − a
    // × mean quantile.
    const double a = (m * szh - sz * sh) / (m * szz - sz * sz);
    const double b = (sh - a * sz) / m;
    EXPECT_NEAR(a, -1.0, 0.05);

    CRugolithBRCView view(doc);
    const QImage image = Render(view);
    test::SaveScreen(image, "brc-probability");
    const CProbabilityGraph& g = view.ProbabilityGraph();
    const double perSigma = g.PixelsPerSigma();
    int checked = 0;
    for (int c = g.QuantileToPixel(-2.5); c <= g.QuantileToPixel(2.5); ++c) {
        // Turns a pixel column back into a quantile: the plot's left edge is z = −3.5, and each
        // sigma spans perSigma pixels.
        const double z = (c - g.plotRect.left) / perSigma - 3.5;
        const int wanted = g.HeightToPixel(b + a * z);
        int best = -1;
        // Looks for the black pixel nearest the expected row, keeping off the plot's top two rows
        // and its bottom row.
        for (int y = g.plotRect.top + 2; y < g.plotRect.bottom - 1; ++y)
            if (IsColour(image, c, y, QColor(0, 0, 0)) && (best < 0 || std::abs(y - wanted) < std::abs(best - wanted)))
                best = y;
        ASSERT_GE(best, 0) << "column " << c;
        // The drawn curve must lie within 2 pixels of the fitted line in every checked column.
        EXPECT_LE(std::abs(best - wanted), 2) << "column " << c;
        ++checked;
    }
    // More than 100 columns must be checked, so the test cannot pass by checking almost none.
    EXPECT_GT(checked, 100);
}

TEST(ProbabilityPlot, PercentageScaleFollowsTheNormalQuantiles) {
    CProbabilityGraph g;
    g.plotRect = {100, 50, 800, 450};
    // A plot 700 pixels wide spans 7 sigma (−3.5 to 3.5), which gives 100 pixels per sigma.
    const double a = g.PixelsPerSigma();
    EXPECT_DOUBLE_EQ(a, 100.0);
    EXPECT_EQ(g.QuantileToPixel(InverseNormalCdf(0.5)), 450);  // the centre of the plot
    // The 0.1 % quantile is about −3.09, which is 0.41 sigma (about 41 pixels) right of the left
    // edge; the 99.9 % quantile lies the same distance from the right edge.
    EXPECT_NEAR(g.QuantileToPixel(InverseNormalCdf(0.001)) - g.plotRect.left, 0.41 * a, 1.0);
    EXPECT_NEAR(g.plotRect.right - g.QuantileToPixel(InverseNormalCdf(0.999)), 0.41 * a, 1.0);
    // z = −3 lies half a sigma from the left edge: 100 + 50 = 150.
    EXPECT_EQ(g.QuantileToPixel(-3.0), 150);
    // The fit line b - a z runs through its intercept at the centre.
    g.yMaximum = 4.0;
    g.yMinimum = -4.0;
    // The height range −4 .. 4 over pixel rows 50 .. 450 puts height 0 midway, at row 250.
    EXPECT_EQ(g.HeightToPixel(0.0), 250);
}

TEST(ProbabilityPlot, ScalesAndFitLinesInTheirColours) {
    CRugolithDoc doc;
    test::FillGaussianBearing(doc, 5000, 7u);
    CRugolithBRCView view(doc);
    // Without a valid fit no pixel may be green (0, 128, 0).
    doc.RxqValid = false;
    QImage image = Render(view);
    EXPECT_EQ(test::CountColour(image, image.rect(), QColor(0, 128, 0)), 0);
    doc.RxqValid = true;
    doc.RxqMethodUsed = 0;
    doc.RxqRpq = 0.4;
    doc.RxqIntercept1 = 0.3;
    doc.RxqRvq = 2.0;
    doc.RxqIntercept2 = 2.5;
    image = Render(view);
    EXPECT_GT(test::CountColour(image, image.rect(), QColor(0, 128, 0)), 100);
    // Fit method 1 draws its lines in dark red (128, 0, 0) instead of green.
    doc.RxqMethodUsed = 1;
    image = Render(view);
    EXPECT_GT(test::CountColour(image, image.rect(), QColor(128, 0, 0)), 100);
    // Turning off ShowRkLines hides the dark red lines of method 1.
    doc.ShowRkLines = false;
    image = Render(view);
    EXPECT_EQ(test::CountColour(image, image.rect(), QColor(128, 0, 0)), 0);
}

TEST(BearingRatioView, TitlesFollowTheCurveModeAndProfileType) {
    CRugolithDoc doc;
    struct Case { int brc, type; const char* first; const char* second; };
    const Case cases[] = {
        {0, 1, "Primary Profile", "Bearing Ratio Curve"},
        {1, 4, "Roughness Profile", "Amplitude Distribution Function"},
        {2, 6, "Roughness Profile", "Bearing Ratio and Amplitude Distribution"},
        {2, 3, "Primary Profile", "Bearing Ratio and Amplitude Distribution"},
        {3, 4, "Roughness Probability Plot", ""},
        {3, 0, "", ""},
    };
    // The same document is reused for every case; only the curve mode and the profile type change
    // between rows.
    for (const Case& c : cases) {
        doc.BrcAdfType = c.brc;
        doc.ProfileType = c.type;
        EXPECT_EQ(CRugolithBRCView::FirstTitle(doc), QString::fromUtf8(c.first)) << c.brc << "/" << c.type;
        EXPECT_EQ(CRugolithBRCView::SecondTitle(doc), QString::fromUtf8(c.second)) << c.brc << "/" << c.type;
    }
}

TEST(BearingRatioView, MaterialRatioAxisIsInPercentEvenForShortProfiles) {
    CRugolithDoc doc;
    doc.ShortProfile = true;
    doc.BrcAdfType = 0;
    CRugolithBRCView view(doc);
    Render(view);
    const CClickableProfileGraph& g = view.CurveGraph();
    // The X axis of the material-ratio curve is never in micrometres, even for a short profile;
    // 100 reads "100" with the unit "%".
    EXPECT_FALSE(g.microX);
    EXPECT_EQ(g.XLabelText(100.0), QStringLiteral("100"));
    EXPECT_EQ(g.unitsText, QStringLiteral("%"));
    // Switching to inch display leaves the percentage labels as they were.
    doc.Metric = false;
    Render(view);
    EXPECT_EQ(view.CurveGraph().XLabelText(100.0), QStringLiteral("100"));
}

TEST(BearingRatioView, CoreConstructionOnlyWhenRkIsValid) {
    CRugolithDoc doc;
    test::FillGaussianBearing(doc, 5000, 11u);
    doc.BrcAdfType = 2;
    doc.RkValid = true;
    doc.ShowRkLines = true;
    doc.RkResults = {2.0, 0.6, 0.8, 8.0, 90.0, 1.0, -1.0};
    CRugolithBRCView view(doc);
    QImage image = Render(view);
    test::SaveScreen(image, "brc-curves");
    // Pure green (0, 255, 0) marks the Rk construction, which is drawn only while RkValid holds.
    EXPECT_GT(test::CountColour(image, image.rect(), QColor(0, 255, 0)), 20);
    const int greyWithAdf = test::CountColour(image, image.rect(), QColor(128, 128, 128));  // grid and ADF
    doc.RkValid = false;
    image = Render(view);
    EXPECT_EQ(test::CountColour(image, image.rect(), QColor(0, 255, 0)), 0);
    const GraphRect& plot = view.CurveGraph().plotRect;
    // The rectangle is inset from the plot border so that the black frame is not counted as curve
    // pixels.
    const QRect inside(plot.left + 2, plot.top + 2, plot.Width() - 3, plot.Height() - 3);
    EXPECT_GT(test::CountColour(image, inside, QColor(0, 0, 0)), 100);  // the roughness BRC remains
    // Types without bearing curves (3: Primary && Roughness) show the frame and titles only.
    doc.ProfileType = 3;
    image = Render(view);
    EXPECT_EQ(test::CountColour(image, image.rect(), QColor(0, 255, 0)), 0);
    // Profile type 3 drops the ADF, so more than 20 fewer grey pixels remain than with the grid
    // and ADF together.
    EXPECT_LT(test::CountColour(image, image.rect(), QColor(128, 128, 128)) + 20, greyWithAdf);
}

TEST(BearingRatioView, HeightBandDoubleClickRaisesTheProfileAxisCommand) {
    CRugolithDoc doc;
    test::FillGaussianBearing(doc, 2000, 3u);
    // The factory returns a plain QWidget; qobject_cast confirms that it is the bearing-ratio
    // view.
    QWidget* widget = CreateResultView(ResultViewKind::BearingRatio, doc, nullptr);
    auto* view = qobject_cast<CRugolithBRCView*>(widget);
    ASSERT_NE(view, nullptr);
    std::vector<int> raised;
    view->SetCommandHandler([&](int id) { raised.push_back(id); });
    int adjustments = 0;
    view->SetAdjustRxqHook([&] { ++adjustments; });
    view->resize(600, 400);
    view->show();
    UpdateResultView(view);
    const GraphRect band = view->CurveGraph().yLabelBand;
    // A double-click in the middle of the Y label band must raise exactly one command, the
    // profile's Y-scaling dialog.
    QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint((band.left + band.right) / 2, (band.top + band.bottom) / 2));
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], view_ids::kProfileYScaling);
    const GraphRect plot = view->CurveGraph().plotRect;
    // A double-click inside the plot calls the Rxq adjustment hook instead.
    QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint((plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2));
    EXPECT_EQ(adjustments, 1);
    QTest::keyClick(view, Qt::Key_D);
    EXPECT_EQ(raised.back(), view_ids::kDisplayDirect);
    const QImage copy = view->RenderWindowPicture();
    EXPECT_EQ(copy.size(), view->size());
    // The widget was made without a parent, so the test deletes it itself.
    delete widget;
}

} // namespace
} // namespace rg
