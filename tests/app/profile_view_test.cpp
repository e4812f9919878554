/*
 * Tests the profile pane, from its pure layout helpers up to a live CRugolithView. The helpers for
 * graph layout, titles, steep-slope runs, zoom history and stretch clamping are tested on plain
 * values and a default document. The view tests load a synthetic sine into a document with a
 * scripted host and render offscreen with RenderImage. After the zoom, expand, scaling and dialog
 * commands they read back the graph's ranges and cursors and the view's zoom history. Rendering
 * lays the graph out, so most commands are followed by a render before results are read.
 */
#include "app/ProfileViewLayout.h"
#include "app/RugolithView.h"
#include "app/views/RugolithBRCView.h"
#include "platform/core/ScriptedHost.h"
#include "resources/CommandIds.h"
#include "tests/app/AppTestSupport.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace rg {
namespace {

using test::QtTest;

TEST(ProfileViewLayoutTest, GraphAreaFollowsTheLayoutRules) {
    // Each case gives the pane rectangle, whether it is for printing, and the plot rectangle and
    // both label bands expected. The X band starts 2 pixels below the plot, and the Y band ends 1
    // pixel left of it; printing narrows the left margin from 150 to 70.
    struct Case {
        GraphRect r;
        bool printing;
        GraphRect plot, xBand, yBand;
    };
    const Case cases[] = {
        {{0, 0, 1000, 500}, false, {150, 100, 970, 450}, {150, 452, 970, 485}, {7, 100, 149, 450}},
        {{0, 0, 1000, 500}, true, {70, 100, 970, 450}, {70, 452, 970, 485}, {3, 100, 69, 450}},
        // A short, wide pane: the margin shrinks to 45 % of the plot height.
        {{0, 0, 1000, 100}, false, {31, 20, 970, 90}, {31, 92, 970, 97}, {1, 20, 30, 90}},
        {{10, 20, 210, 120}, false, {40, 40, 204, 110}, {40, 112, 204, 117}, {11, 40, 39, 110}},
    };
    CRugolithDoc doc;
    for (const Case& c : cases) {
        CClickableProfileGraph graph;
        LayoutGraphArea(c.r, graph, doc, c.printing, false);
        EXPECT_EQ(graph.plotRect, c.plot) << c.r.right << "x" << c.r.bottom;
        EXPECT_EQ(graph.xLabelBand, c.xBand);
        EXPECT_EQ(graph.yLabelBand, c.yBand);
    }
}

TEST(ProfileViewLayoutTest, OneToOneGivesEqualScales) {
    CRugolithDoc doc;
    doc.Profile11AspectRatio = true;
    doc.ProfileAutoScale = false;
    doc.ProfileXMaxMM = 4.0;
    CClickableProfileGraph graph;
    LayoutGraphArea({0, 0, 1000, 500}, graph, doc, false, true);
    // X is in mm and Y in µm, so equal scales means that mm per pixel times 1000 equals µm per
    // pixel.
    const double mmPerPixelX = (graph.xMaximum - graph.xMinimum) / graph.plotRect.Width();
    const double umPerPixelY = (graph.yMaximum - graph.yMinimum) / graph.plotRect.Height();
    EXPECT_NEAR(mmPerPixelX * 1000.0, umPerPixelY, 1e-9);
    // The layout writes the Y maximum it chose back into the document.
    EXPECT_DOUBLE_EQ(doc.ProfileYMaxUM, graph.yMaximum);
    // A second layout of the same picture keeps the Y cursors where the user put them.
    graph.resetYCursors = false;
    LayoutGraphArea({0, 0, 1000, 500}, graph, doc, false, true);
    EXPECT_FALSE(graph.resetYCursors);
}

TEST(ProfileViewLayoutTest, UnusableSettingsAreNotHandedToTheGraph) {
    CRugolithDoc doc;
    // Each setting here is unusable: a zero grid step, a NaN maximum and a cursor type outside the
    // known ones. The graph must get an automatic grid with a positive step, a finite range and
    // the selection-box mode instead.
    doc.ProfileAutoYSpacing = false;
    doc.ProfileYGridSpacingUM = 0.0;
    doc.ProfileYMaxUM = std::nan("");
    doc.CursorDisplayType = 7;
    CClickableProfileGraph graph;
    LayoutGraphArea({0, 0, 400, 300}, graph, doc, false, true);
    EXPECT_TRUE(graph.autoYGrid);
    EXPECT_GT(graph.yGridStep, 0.0);
    EXPECT_TRUE(std::isfinite(graph.yMaximum));
    EXPECT_EQ(graph.interactionMode, CClickableProfileGraph::kSelectionBoxMode);
}

TEST(ProfileViewLayoutTest, TitlesByProfileType) {
    CRugolithDoc doc;
    struct Case { int type; bool opening, closing, slopes; const char* title; };
    const Case cases[] = {
        {0, false, false, false, "Primary Profile"},
        {1, false, false, false, "Primary and Waviness Profiles"},
        {1, true, true, false, "Primary, Waviness, Opening and Closing Profiles"},
        {1, true, false, false, "Primary, Waviness and Opening Profiles"},
        {2, false, true, false, "Waviness and Closing Profiles"},
        {2, false, false, false, "Waviness Profile"},
        {3, false, false, true, "Primary and Roughness Profiles (slope highlight: 40.0\u00B0)"},
        {4, false, false, false, "Roughness Profile"},
        {5, false, false, true, "Direct and Form Profiles"},
        {6, true, false, true, "Roughness, Waviness and Opening Profiles (slope highlight: 40.0\u00B0)"},
        {9, false, false, false, ""},
    };
    for (const Case& c : cases) {
        doc.ProfileType = c.type;
        // The opening and closing parts need both their shown and valid flags, so each case sets
        // them together. Type 5 with slopes shown still has no slope suffix, and type 9 has no
        // title.
        doc.ShowOpeningProfile = doc.OpeningEnvelopeValid = c.opening;
        doc.ShowClosingProfile = doc.ClosingEnvelopeValid = c.closing;
        doc.ShowExtremeSlopes = c.slopes;
        EXPECT_EQ(ProfileTitle(doc), c.title);
    }
    // Shown but not valid: no opening part.
    doc.ProfileType = 2;
    doc.ShowOpeningProfile = true;
    doc.OpeningEnvelopeValid = false;
    doc.ShowClosingProfile = false;
    EXPECT_EQ(ProfileTitle(doc), "Waviness Profile");
}

TEST(ProfileViewLayoutTest, SteepRunsOfATriangleWave) {
    // Steps of 30° and 50° at 1 µm spacing; threshold 40° lights the 50° ones only.
    const double dx = 0.001;
    // Each up step rises by tan 30° and each down step falls by tan 50°, one spacing apart, so
    // only the down steps pass a 40° threshold.
    const double up = std::tan(30.0 * M_PI / 180.0), down = std::tan(50.0 * M_PI / 180.0);
    std::vector<double> h{0.0};
    // Three periods of four rises and three falls give 22 points. The rises end at points 4, 11
    // and 18, and the falls end at points 7, 14 and 21.
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < 4; ++i) h.push_back(h.back() + up);
        for (int i = 0; i < 3; ++i) h.push_back(h.back() - down);
    }
    std::vector<SlopeRun> runs;
    FindSteepRuns(h.data(), static_cast<int>(h.size()), dx, 40.0, runs);
    // Steps 5..7, 12..14, 19..21: runs from the point before each to the last member; the last
    // run reaches the end of the profile.
    const std::vector<SlopeRun> expected{{4, 7}, {11, 14}, {18, 21}};
    EXPECT_EQ(runs, expected);
    // A single point has no step at all, so the runs found earlier must be cleared rather than
    // kept.
    FindSteepRuns(h.data(), 1, dx, 40.0, runs);
    EXPECT_TRUE(runs.empty());
}

TEST(ProfileViewLayoutTest, ZoomHistoryKeepsTheLastTen) {
    ZoomHistory history;
    // Eleven pushes with xMin from 0 to 10 leave ten entries, because the oldest one, 0, falls
    // out.
    for (int i = 0; i < 11; ++i) history.Push({double(i), 0, 0, 0});
    EXPECT_EQ(history.Count(), 10);
    ZoomHistory::Entry e;
    // Pops come newest first, from 10 down to 1, and a further pop fails.
    for (int i = 10; i >= 1; --i) {
        ASSERT_TRUE(history.Pop(e));
        EXPECT_EQ(e.xMin, double(i));
    }
    EXPECT_FALSE(history.Pop(e));
}

TEST(ProfileViewLayoutTest, StretchesAreCutToTheBuffer) {
    // Points -5 to 4 are cut to points 0 to 4: first becomes 0 and count becomes 5.
    int first = -5, count = 10;
    EXPECT_TRUE(ClampStretch(first, count, 100));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(count, 5);
    // Points 95 to 104 in a 100-point buffer are cut to points 95 to 99.
    first = 95, count = 10;
    EXPECT_TRUE(ClampStretch(first, count, 100));
    EXPECT_EQ(count, 5);
    // A stretch that starts at the buffer's end has nothing left and is refused.
    first = 100, count = 3;
    EXPECT_FALSE(ClampStretch(first, count, 100));
}

// A view over a document holding an analysed sine profile.
class ProfileViewTest : public QtTest {
protected:
    void SetUp() override {
        // Loads 4000 points of a test sine through the scripted host. One render here lays the
        // graph out, so every test can read plotRect straight away.
        doc = std::make_unique<CRugolithDoc>();
        doc->SetHost(&host);
        test::UseSyntheticProfile(*doc, 4000, 1.0, [](int i) { return test::Sine(i, 2.0, 400.0); });
        ASSERT_TRUE(doc->LoadFile("/synthetic/profile.prf"));
        view = std::make_unique<CRugolithView>(*doc, nullptr, nullptr);
        view->resize(800, 500);
        Render();
    }
    void TearDown() override {
        view.reset();
        doc->SetHost(nullptr);
        QtTest::TearDown();
    }
    QImage Render() { return view->RenderImage(QSize(800, 500)); }
    // Turns fractions of the plot rectangle into a pixel, so 0.5, 0.5 is the plot's centre; it
    // relies on plotRect from an earlier render.
    QPoint PlotPoint(double fx, double fy) const {
        const GraphRect& p = view->Graph().plotRect;
        return QPoint(p.left + int(fx * p.Width()), p.top + int(fy * p.Height()));
    }

    ScriptedHost host;
    std::unique_ptr<CRugolithDoc> doc;
    std::unique_ptr<CRugolithView> view;
};

TEST_F(ProfileViewTest, DrawsTheProfileAndHeading) {
    const QImage image = Render();
    const GraphRect& plot = view->Graph().plotRect;
    int coloured = 0;
    // The scan stays 2 pixels inside each plot edge so the frame lines are not counted.
    for (int y = plot.top + 2; y < plot.bottom - 1; ++y)
        for (int x = plot.left + 2; x < plot.right - 1; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 150 && c.red() < 80) ++coloured;  // the primary's blue
        }
    EXPECT_GT(coloured, 200);
    EXPECT_GT(view->HeadingFontHeight(), 1);
    // The graph's X maximum must equal the display maximum the document computed.
    EXPECT_DOUBLE_EQ(view->Graph().xMaximum, doc->DisplayXMaxMM);
}

// Copy puts on the clipboard what the window shows: in cursor mode the cursors and their
// read-outs too.
TEST_F(ProfileViewTest, CopyPlacesThePictureAsOnScreenCursorsIncluded) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) GTEST_SKIP() << "no clipboard on this platform";
    doc->CursorDisplayType = 0;
    // grab paints the widget as shown, cursors included, while RenderImage gives the bare picture.
    // The two must differ before the copy is compared with the grab.
    const QImage onScreen = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage withoutCursors = Render().convertToFormat(QImage::Format_RGB32);
    ASSERT_NE(onScreen, withoutCursors) << "the window shows cursors over the picture";
    clipboard->clear();
    view->OnEditCopy();
    const QImage copied = clipboard->image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(copied.size(), view->size());
    EXPECT_EQ(copied, onScreen);
}

TEST_F(ProfileViewTest, SelectionBoxZoomsAndZoomBackRestores) {
    doc->CursorDisplayType = 1;
    Render();
    const double x0 = view->Graph().xMinimum, x1 = view->Graph().xMaximum;
    // A line (same row) changes nothing.
    const QPoint a = PlotPoint(0.25, 0.25), b = PlotPoint(0.5, 0.25);
    view->ZoomToBox(a.x(), a.y(), b.x(), b.y());
    EXPECT_EQ(view->History().Count(), 0);
    const QPoint c = PlotPoint(0.5, 0.75);
    // The box spans a quarter of the plot width, so the new range must be under 0.3 of the old
    // one. Zooming holds the range and switches auto scale off.
    view->ZoomToBox(a.x(), a.y(), c.x(), c.y());
    EXPECT_EQ(view->History().Count(), 1);
    EXPECT_TRUE(view->Graph().xRangeHeld);
    EXPECT_FALSE(doc->ProfileAutoScale);
    EXPECT_LT(view->Graph().xMaximum - view->Graph().xMinimum, (x1 - x0) * 0.3);
    Render();
    // One zoom back restores the saved range. With the history then empty, the command reports
    // itself disabled.
    view->OnZoomBack();
    Render();
    EXPECT_NEAR(view->Graph().xMinimum, x0, 1e-12);
    EXPECT_NEAR(view->Graph().xMaximum, x1, 1e-12);
    CommandState state;
    view->OnUpdateCommand(ids::kZoomBack, state);
    EXPECT_FALSE(state.enabled);
}

TEST_F(ProfileViewTest, ElevenWheelStepsThenElevenZoomBacks) {
    doc->CursorDisplayType = 1;
    Render();
    std::vector<double> widths;
    const QPoint p = PlotPoint(0.5, 0.5);
    for (int i = 0; i < 11; ++i) {
        widths.push_back(view->Graph().xMaximum - view->Graph().xMinimum);
        // Each wheel step keeps the X value under the pointer and scales the width by 0.9, so the
        // eleventh step starts from 0.9^10 of the first width.
        const double xp = view->Graph().PixelToX(p.x());
        view->WheelZoom(p.x(), p.y(), true);
        Render();
        // The point under the pointer stays; the range shrinks to 90 %.
        EXPECT_NEAR(view->Graph().PixelToX(p.x()) - xp, 0.0, 1e-9);
        EXPECT_NEAR(view->Graph().xMaximum - view->Graph().xMinimum, widths.back() * 0.9, 1e-9);
    }
    // Eleven steps pushed eleven entries, but only ten are kept.
    EXPECT_EQ(view->History().Count(), 10);
    for (int i = 0; i < 10; ++i) {
        view->OnZoomBack();
        Render();
        // The i-th zoom back returns to the width held before step 10 - i. The first width,
        // widths[0], was the dropped entry and is never reached.
        EXPECT_NEAR(view->Graph().xMaximum - view->Graph().xMinimum, widths[10 - i], 1e-9);
    }
    const double before = view->Graph().xMaximum;
    view->OnZoomBack();  // the eleventh does nothing
    EXPECT_EQ(view->Graph().xMaximum, before);
}

TEST_F(ProfileViewTest, WheelNeedsSelectionBoxModeAndAHeldKey) {
    // This cursor display type, applied by OnUpdate, puts the view in cursor mode, where even a
    // Control-held wheel does nothing.
    doc->CursorDisplayType = 0;
    view->OnUpdate();
    Render();
    const double width = view->Graph().xMaximum - view->Graph().xMinimum;
    const QPoint p = PlotPoint(0.5, 0.5);
    // A delta of 120 is one wheel notch in Qt's units.
    QWheelEvent plain(QPointF(p.x(), p.y()), QPointF(p.x(), p.y()), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view.get(), &plain);
    EXPECT_DOUBLE_EQ(view->Graph().xMaximum - view->Graph().xMinimum, width);  // cursor mode
    view->OnSelectionBox();
    Render();
    QWheelEvent noKey(QPointF(p.x(), p.y()), QPointF(p.x(), p.y()), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view.get(), &noKey);
    EXPECT_DOUBLE_EQ(view->Graph().xMaximum - view->Graph().xMinimum, width);
    // Only selection-box mode with Control held zooms, by one step to 90 % of the width.
    QWheelEvent withKey(QPointF(p.x(), p.y()), QPointF(p.x(), p.y()), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view.get(), &withKey);
    EXPECT_NEAR(view->Graph().xMaximum - view->Graph().xMinimum, width * 0.9, 1e-9);
}

TEST_F(ProfileViewTest, ExpandWithCrossedCursorsGivesAnOrderedRange) {
    view->OnXYCursors();
    Render();
    CClickableProfileGraph& g = view->Graph();
    g.xCursorValue[0] = 3.0;
    g.xCursorValue[1] = 1.0;  // crossed
    // Expanding between crossed cursors orders them into 1 to 3 and pushes the old range onto the
    // history.
    view->OnExpandXAxis();
    EXPECT_DOUBLE_EQ(g.xMinimum, 1.0);
    EXPECT_DOUBLE_EQ(g.xMaximum, 3.0);
    EXPECT_EQ(view->History().Count(), 1);
    Render();
    // Cursors on one value: nothing to expand to, nothing pushed.
    g.xCursorValue[0] = g.xCursorValue[1] = 2.0;
    view->OnExpandXAxis();
    EXPECT_EQ(view->History().Count(), 1);
    // The Y expand writes the cursor values into the document's limits and turns auto scale off;
    // the graph shows them after the next render.
    g.yCursorValue[0] = -1.0;
    g.yCursorValue[1] = 1.5;
    view->OnExpandYAxis();
    EXPECT_DOUBLE_EQ(doc->ProfileYMaxUM, 1.5);
    EXPECT_DOUBLE_EQ(doc->ProfileYMinUM, -1.0);
    EXPECT_FALSE(doc->ProfileAutoScale);
    Render();
    EXPECT_DOUBLE_EQ(g.yMaximum, 1.5);
    // The cursors were put back to the thirds of the new plot.
    EXPECT_EQ(g.yCursorRow[0], g.plotRect.top + g.plotRect.Height() / 3);
}

TEST_F(ProfileViewTest, OneToOneCommandScalesEquallyAndSwitchesAutoScaleOff) {
    // The command sets the 1:1 flag and turns auto scale off; Zoom All below undoes both.
    view->OnOneToOneYScaling();
    Render();
    const CClickableProfileGraph& g = view->Graph();
    EXPECT_FALSE(doc->ProfileAutoScale);
    EXPECT_TRUE(doc->Profile11AspectRatio);
    EXPECT_NEAR((g.xMaximum - g.xMinimum) / g.plotRect.Width() * 1000.0,
                (g.yMaximum - g.yMinimum) / g.plotRect.Height(), 1e-9);
    view->OnZoomAll();
    EXPECT_TRUE(doc->ProfileAutoScale);
    EXPECT_FALSE(doc->Profile11AspectRatio);
}

TEST_F(ProfileViewTest, YAxisDialogAndTheMinimumSignQuestion) {
    struct Case { Answer answer; double expectedMin; bool applied; };
    // The dialog returns a positive minimum of 2, so the view asks whether to negate it. Yes
    // stores -2, No keeps 2, and Cancel applies nothing, which leaves -7.
    const Case cases[] = {{Answer::Yes, -2.0, true}, {Answer::No, 2.0, true}, {Answer::Cancel, 0.0, false}};
    for (const Case& c : cases) {
        doc->ProfileYMinUM = -7.0;
        doc->ProfileYMaxUM = 7.0;
        AxisDialogs dialogs;
        dialogs.yAxis = [](QWidget*, YAxisDialogValues& v) {
            v.autoScale = false;
            v.autoGrid = false;
            v.yMaximum = 5.0;
            v.yMinimum = 2.0;
            v.gridStep = 1.0;
            return true;
        };
        view->SetAxisDialogs(dialogs);
        // The scripted host gives this case's answer to the question.
        host.answers = {c.answer};
        view->OnProfileYScaling();
        EXPECT_TRUE(host.Said("Do you wish to convert minimum to negative?"));
        if (c.applied) {
            EXPECT_DOUBLE_EQ(doc->ProfileYMinUM, c.expectedMin);
            EXPECT_DOUBLE_EQ(doc->ProfileYMaxUM, 5.0);
            EXPECT_DOUBLE_EQ(doc->ProfileYGridSpacingUM, 1.0);
            EXPECT_FALSE(doc->ProfileAutoYSpacing);
        } else {
            EXPECT_DOUBLE_EQ(doc->ProfileYMinUM, -7.0);
        }
    }
    // Inch display: the values come back in µin and are stored in µm.
    AxisDialogs inch;
    inch.yAxis = [](QWidget*, YAxisDialogValues& v) {
        v.metric = false;
        v.autoScale = true;
        v.yMaximum = 100.0;
        v.yMinimum = -100.0;
        v.gridStep = 0.0;  // unusable: the grid goes automatic
        return true;
    };
    view->SetAxisDialogs(inch);
    view->OnProfileYScaling();
    EXPECT_FALSE(doc->Metric);
    // The dialog's 100 µin, at 0.0254 µm each, is stored as 2.54 µm.
    EXPECT_NEAR(doc->ProfileYMaxUM, 2.54, 1e-12);
    EXPECT_TRUE(doc->ProfileAutoYSpacing);
}

TEST_F(ProfileViewTest, XAxisDialogHoldsTheRange) {
    AxisDialogs dialogs;
    dialogs.xAxis = [](QWidget*, XAxisDialogValues& v) {
        v.automatic = false;
        v.xMinimum = 1.0;
        v.xMaximum = 2.0;
        return true;
    };
    view->SetAxisDialogs(dialogs);
    view->OnProfileXScaling();
    Render();
    // A manual range from the X dialog is held until Zoom All releases it.
    EXPECT_TRUE(view->Graph().xRangeHeld);
    EXPECT_DOUBLE_EQ(view->Graph().xMinimum, 1.0);
    EXPECT_DOUBLE_EQ(view->Graph().xMaximum, 2.0);
    view->OnZoomAll();
    Render();
    EXPECT_FALSE(view->Graph().xRangeHeld);
}

TEST_F(ProfileViewTest, EveryProfileTypeDrawsAndDegenerateRangesEnd) {
    QElapsedTimer timer;
    timer.start();
    for (int type = 0; type <= 7; ++type) {
        doc->ProfileType = type;
        // Slopes are shown on even types with a zero threshold. The exclusion ends at 50000, far
        // past the 4000 points, so drawing must cope with marks beyond the data.
        doc->ShowExtremeSlopes = type % 2 == 0;
        doc->ExtremeSlopePlotDegrees = 0.0;  // every step is a run
        doc->RegionActive = doc->ExclusionActive = true;
        doc->ExclusionFirst = 100;
        doc->ExclusionLast = 50000;  // beyond the data
        Render();
    }
    // A one-point visible range and a range beyond the data.
    view->Graph().xRangeHeld = true;
    view->Graph().xMinimum = 1.0;
    view->Graph().xMaximum = 1.0005;
    Render();
    view->Graph().xMinimum = 100.0;
    view->Graph().xMaximum = 200.0;
    Render();
    // All eight types and both odd ranges must render within 20 s in total.
    EXPECT_LT(timer.elapsed(), 20000);
}

// An order-99 polynomial over a trace whose middle third is excluded is free over that third and
// leaves residuals of some 1e11 µm there: the profile's and the curves' height labels still keep
// to their margin.
TEST(ProfileViewFlatTest, HeightLabelsOfAPolynomialFreeOverAnExcludedThirdStayInTheirMargin) {
    test::App();
    ScriptedHost host;
    CRugolithDoc doc;
    doc.SetHost(&host);
    constexpr int n = 16000;
    // A sine with a deterministic scatter, as a measured trace has.
    test::UseSyntheticProfile(doc, n, 0.5, [](int i) {
        // The fractional part of a scaled sine adds a repeatable scatter of up to 0.2 on top of
        // the test sine.
        const double hash = std::sin(i * 12.9898) * 43758.5453;
        return test::Sine(i, 1.0, 4000.0) + 0.2 * (hash - std::floor(hash));
    });
    doc.FormRemovalType = 4;
    doc.PolynomialOrder = 99;
    ASSERT_TRUE(doc.LoadFile("/synthetic/profile.prf"));
    // A load ends any exclusion: this one is set on the loaded trace, as Exclude Between Cursors does.
    doc.ExclusionActive = true;
    // With n = 16000, the excluded stretch runs from point 5333 to point 10666.
    doc.ExclusionFirst = n / 3;
    doc.ExclusionLast = 2 * n / 3;
    doc.RunAnalysis();
    ASSERT_EQ(doc.AppliedFormType, 4);
    // A peak plus valley over 1e6 confirms the runaway fit that the label checks need.
    ASSERT_GT(doc.PrimaryHighestPeak.Value + doc.PrimaryDeepestValley.Value, 1e6) << "the polynomial runs away over the gap";
    // The margin is every pixel left of the band's left edge, in the band's rows, and it must stay
    // pure white.
    const auto marginIsBlank = [](const QImage& image, const GraphRect& band) {
        for (int y = band.top; y < band.bottom; ++y)
            for (int x = 0; x < band.left; ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
        return true;
    };
    for (int type : {0, 4}) {
        SCOPED_TRACE(type);
        doc.ProfileType = type;
        CRugolithView view(doc, nullptr, nullptr);
        const QImage picture = view.RenderImage(QSize(800, 500));
        EXPECT_TRUE(marginIsBlank(picture, view.Graph().yLabelBand));
        CRugolithBRCView curves(doc);
        for (int mode : {0, 3}) {
            doc.BrcAdfType = mode;
            QImage image(400, 500, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            curves.Draw(painter, image.rect());
            painter.end();
            // Mode 3 draws the probability graph, so its own label band is checked; mode 0 uses
            // the curve graph's band.
            EXPECT_TRUE(marginIsBlank(image, mode == 3 ? curves.ProbabilityGraph().yLabelBand : curves.CurveGraph().yLabelBand))
                << "curve mode " << mode;
        }
    }
}

TEST(ProfileViewFlatTest, AFlatProfileDrawsInFiniteTime) {
    test::App();
    CRugolithDoc doc;
    // Every height is zero, yet the Y range must still come out finite and non-empty.
    test::UseSyntheticProfile(doc, 1000, 1.0, [](int) { return 0.0; });
    ASSERT_TRUE(doc.LoadFile("/synthetic/flat.prf"));
    CRugolithView view(doc, nullptr, nullptr);
    for (int type = 0; type <= 6; ++type) {
        doc.ProfileType = type;
        const QImage image = view.RenderImage(QSize(600, 400));
        EXPECT_FALSE(image.isNull());
    }
    EXPECT_TRUE(std::isfinite(view.Graph().yMaximum));
    EXPECT_GT(view.Graph().yMaximum, view.Graph().yMinimum);
}

TEST(ProfileViewFlatTest, EmptyDocumentAndTinyWindow) {
    test::App();
    CRugolithDoc doc;
    CRugolithView view(doc, nullptr, nullptr);
    // Even a 1 by 1 window over a document with nothing loaded must give a non-null image.
    EXPECT_FALSE(view.RenderImage(QSize(1, 1)).isNull());
    EXPECT_FALSE(view.RenderImage(QSize(500, 300)).isNull());
}

} // namespace
} // namespace rg
