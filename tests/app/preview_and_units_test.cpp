// The print preview opens at a size that shows a readable page, and the Units choice of the menu
// is one of two.
#include "analysis/document/RugolithDoc.h"
#include "app/MainFrame.h"
#include "app/PrintDialogs.h"
#include "app/ShellServices.h"
#include "platform/core/ScriptedHost.h"
#include "resources/CommandIds.h"
#include "tests/app/AppTestSupport.h"

#include <QAction>
#include <QActionGroup>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace rg {
namespace {

// On a 1600 by 1000 screen the height is 0.9 * 1000 = 900. A portrait page would need only 900 *
// 210 / 297, about 636 pixels of width, yet the width is 760, and the window is centred on the
// screen.
TEST(PreviewWindow, TakesNineTenthsOfTheScreenHeightAndTheWidthThePageNeeds) {
    const QRect screen(0, 0, 1600, 1000);
    const QRect portrait = PreviewWindowGeometry(screen, 210.0 / 297.0);
    EXPECT_EQ(portrait.height(), 900);
    EXPECT_EQ(portrait.width(), 760);  // the page needs less; the tool bar needs this
    EXPECT_EQ(portrait.center(), screen.center());
    // A landscape page needs about 900 * 297 / 210 = 1273 pixels, which lies above 1100 and within
    // nine tenths of 1600, which is 1440.
    const QRect landscape = PreviewWindowGeometry(screen, 297.0 / 210.0);
    EXPECT_EQ(landscape.height(), 900);
    EXPECT_GT(landscape.width(), 1100);
    EXPECT_LE(landscape.width(), 1440);
    // A small screen: within nine tenths of it either way.
    const QRect small = PreviewWindowGeometry(QRect(0, 0, 640, 480), 297.0 / 210.0);
    // Nine tenths of this screen is 0.9 * 640 = 576 wide and 0.9 * 480 = 432 high.
    EXPECT_LE(small.width(), 576);
    EXPECT_EQ(small.height(), 432);
    EXPECT_TRUE(QRect(0, 0, 640, 480).contains(small));
}

class PreviewAndUnits : public test::QtTest {};

TEST_F(PreviewAndUnits, ThePreviewOpensWithThePageFillingMostOfItsWindow) {
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("preview.pdf")));
    printer.setPageOrientation(QPageLayout::Portrait);
    QRect geometry;
    double pageOnScreen = 0.0;  // the page's height in the view, in pixels
    QPrintPreviewWidget::ZoomMode mode = QPrintPreviewWidget::CustomZoom;
    // The timer fires once the preview's modal loop runs. It waits up to 30 s for the dialog,
    // reads its geometry and zoom, then closes it so that preview returns. An ASSERT in here ends
    // only the lambda.
    QTimer::singleShot(0, [&] {
        QElapsedTimer clock;
        clock.start();
        while (!QApplication::activeModalWidget() && clock.elapsed() < 30000) QTest::qWait(10);
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        geometry = dialog->geometry();
        auto* view = dialog->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(view, nullptr);
        mode = view->zoomMode();
        const QRectF page = printer.pageLayout().fullRectPoints();
        // The page height in points divided by 72 gives inches; times the view's dots per inch and
        // its zoom factor, that gives pixels on screen.
        pageOnScreen = view->zoomFactor() * page.height() / 72.0 * view->logicalDpiY();
        dialog->close();
    });
    int renders = 0;
    // The paint callback counts how often the page is rendered; at least one render is expected.
    DefaultPrintDialogs().preview(nullptr, printer, [&](QPrinter& p) {
        ++renders;
        QPainter painter(&p);
        painter.drawText(100, 100, QStringLiteral("page"));
    });
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRectF page = printer.pageLayout().fullRectPoints();
    // The dialog must have taken the helper's geometry for the primary screen's available area and
    // the page's width-to-height ratio.
    EXPECT_EQ(geometry, PreviewWindowGeometry(screen->availableGeometry(), page.width() / page.height()));
    EXPECT_EQ(mode, QPrintPreviewWidget::FitInView);
    EXPECT_GE(renders, 1);
    // Most of the window's height is page, not Qt's third of it.
    EXPECT_GE(pageOnScreen, geometry.height() * 0.7) << pageOnScreen << " of " << geometry.height();
}

TEST_F(PreviewAndUnits, MetricAndImperialAreOneChoiceOfTwo) {
    ScriptedHost host;
    CRugolithDoc doc;
    doc.SetHost(&host);
    ShellServices shell;
    QTemporaryDir dir;
    CMainFrame::Options options;
    options.defaultSettingsPath = test::MakePrivateDir(dir) / "Rugolith.ini";
    {
        // The frame is scoped so it is destroyed before the host is detached.
        CMainFrame frame(doc, shell, options);
        QAction* metric = frame.Action(ids::kMetric);
        QAction* imperial = frame.Action(ids::kImperial);
        ASSERT_TRUE(metric && imperial);
        ASSERT_NE(metric->actionGroup(), nullptr);
        EXPECT_EQ(metric->actionGroup(), imperial->actionGroup());
        // An exclusive group keeps one of the two checked, and metric starts checked.
        EXPECT_TRUE(metric->actionGroup()->isExclusive());
        EXPECT_TRUE(metric->isCheckable() && imperial->isCheckable());
        EXPECT_TRUE(metric->isChecked());
        EXPECT_FALSE(imperial->isChecked());
        // Triggering the other choice updates the document's Metric flag as well as both checks.
        imperial->trigger();
        EXPECT_FALSE(doc.Metric);
        EXPECT_TRUE(imperial->isChecked());
        EXPECT_FALSE(metric->isChecked());
        // Choosing the one in force leaves it chosen.
        imperial->trigger();
        EXPECT_TRUE(imperial->isChecked());
        EXPECT_FALSE(doc.Metric);
        metric->trigger();
        EXPECT_TRUE(doc.Metric);
        EXPECT_TRUE(metric->isChecked());
        EXPECT_FALSE(imperial->isChecked());
    }
    doc.SetHost(nullptr);
}

} // namespace
} // namespace rg
